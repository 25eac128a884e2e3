#!/usr/bin/env python3
"""Draws every picture the battle screen loads and writes it under assets/textures/: the skill
effects (effects/), the swooshes (actions/), the cut-ins (cutin/), the traps (traps/), the
acting-unit ring and the appearance flash (battle/activechar, battle/flash), the battle
backgrounds (battle/bg<n>.jpg) and the prebuilt atlases of guardians and creature-shaped
enemies (guardians/<folder>/). Leaves contact sheets of each family in the work folder.

Usage: make_battle_art.py --bake path/to/svgbake --work build/battle [--root repo] [--only family...]
       make_battle_art.py --doc [--root repo]      print the tables of docs/battle-art.md
Families: effects swooshes cutins traps markers creatures backgrounds
"""
import argparse
import concurrent.futures
import dataclasses
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "art"))

import bestiary  # noqa: E402
import creatures  # noqa: E402
import cutins  # noqa: E402
import docs  # noqa: E402
import effects  # noqa: E402
import frames  # noqa: E402
import markers  # noqa: E402
import places  # noqa: E402
import swooshes  # noqa: E402
import traps  # noqa: E402

JOBS = 6


class Context:
    def __init__(self, root, bake, work):
        self.root, self.bake, self.work = root, bake, work
        self.textures = os.path.join(root, "assets", "textures")

    def data(self, name):
        with open(os.path.join(self.root, "server", "data", name), encoding="utf-8") as f:
            return json.load(f)

    def skills(self):
        return self.data("skills.json")["skills"]


def run_all(jobs):
    """Runs (label, function) jobs on a few threads (each mostly waits on the baker)."""
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        futures = [(label, pool.submit(job)) for label, job in jobs]
        return [(label, f.result()) for label, f in futures]


def write_sheet(ctx, name, title, rows, width=1600, scale=1.0):
    svg = os.path.join(ctx.work, "contact", name + ".svg")
    frames.write(svg, frames.sheet(title, rows, width, scale))
    png = os.path.join(ctx.work, "contact", name + ".png")
    subprocess.run([ctx.bake, svg, png], check=True)
    print(f"make_battle_art: contact sheet {os.path.relpath(png, ctx.root)}")


def make_effects(ctx):
    out = os.path.join(ctx.textures, "effects")
    jobs = []
    for e in effects.effects(ctx.skills()):
        def job(e=e):
            return frames.frame_atlas(ctx.bake, ctx.work, "effects/" + e.name, effects.frames(e),
                                      os.path.join(out, e.name + ".png"), os.path.join(out, e.name + ".xml"),
                                      e.name + ".png")
        jobs.append((f"{e.name} {e.describe()}", job))
    done = run_all(jobs)
    for family in effects.FAMILIES:
        rows = [(label, baked) for label, baked in done if effects.EFFECTS[baked.name.split("/")[-1]][0] == family]
        write_sheet(ctx, "effects_" + family, f"Skill effects: {effects.FAMILY_WORDS[family]}", rows, 2000, 0.75)
    print(f"make_battle_art: {len(done)} skill effects")
    return done


def background_indexes(ctx):
    """Every battle background the quest flows name, the default one (1) and the arena's (9)."""
    used = {1, 9}
    for flow in ctx.data("flows.json")["flows"].values():
        for step in flow["steps"]:
            if "bg" in step:
                used.add(int(step["bg"]))
    missing = used - set(places.BACKGROUNDS)
    if missing:
        raise KeyError(f"backgrounds :: no scene for the battle backgrounds >> {sorted(missing)}")
    return sorted(used)


def background_uses(ctx):
    """Background index -> the quests (and other places) that show it."""
    quests = {q["id"]: q["name"] for q in ctx.data("quests.json")["quests"]}
    uses = {n: [] for n in background_indexes(ctx)}
    for flow_id, flow in ctx.data("flows.json")["flows"].items():
        for step in flow["steps"]:
            if "bg" in step:
                label = f"quest {flow_id} {quests.get(int(flow_id), '')}".strip()
                if label not in uses[int(step["bg"])]:
                    uses[int(step["bg"])].append(label)
    uses[1].append("battles without a quest")
    uses[9] = ["every arena fight"] + uses[9]
    return {n: ", ".join(u) for n, u in uses.items()}


def make_backgrounds(ctx):
    out = os.path.join(ctx.textures, "battle")
    os.makedirs(out, exist_ok=True)

    def job(n):
        svg = os.path.join(ctx.work, "backgrounds", f"bg{n}.svg")
        frames.write(svg, places.document(n))
        jpg = os.path.join(out, f"bg{n}.jpg")
        subprocess.run([ctx.bake, svg, jpg, "90"], check=True)
        return jpg

    done = run_all([(f"bg{n}", lambda n=n: job(n)) for n in background_indexes(ctx)])
    for label, jpg in done:
        print(f"make_battle_art: {os.path.relpath(jpg, ctx.root)}: {os.path.getsize(jpg) // 1024} KB")
    return done


def creature_folders(ctx):
    """Atlas folder -> the records that name it: every guardian's swf, the enemies and NPCs of the
    client's tables that have a texture folder, and the fallback "g0"."""
    used = {"g0": ["the fallback of every folder"]}
    for record in ctx.data("guardians.json")["guardians"]:
        if record.get("swf"):
            used.setdefault(record["swf"], []).append(f"guardian {record['id']} {record['name']}")
    for table, kind in (("EnemyData.cpp", "enemy"), ("NPCData.cpp", "NPC")):
        with open(os.path.join(ctx.root, "src", "data", table), encoding="utf-8") as f:
            text = f.read()
        for number, name, folder in re.findall(r'\{(\d{5}), "([^"]*)", "(g\d+)"', text):
            used.setdefault(folder, []).append(f"{kind} {number} {name}")
        for folder in re.findall(r'row\.texture = "(g\d+)"', text):
            used.setdefault(folder, []).append(f"the {kind} fighter rows (Wukong)")
    missing = set(used) - set(bestiary.FIGURES)
    if missing:
        raise KeyError(f"creatures :: no figure for the atlas folders >> {sorted(missing)}")
    return used


def fit_canvas(ctx, fig):
    """The figure on the smallest canvas that holds every frame of both actions, centred on the
    feet: drawn once on a large canvas and measured."""
    big = dataclasses.replace(fig, width=800, height=600)
    paths = []
    for sprite in creatures.standby(big) + creatures.attack(big):
        p = os.path.join(ctx.work, "measure", fig.folder, sprite.name + ".svg")
        frames.write(p, sprite.document())
        paths.append(p)
    boxes = [b for b in frames.bounds(ctx.bake, paths) if b[2] > 0]
    left = min(x for x, y, w, h in boxes)
    right = max(x + w for x, y, w, h in boxes)
    top = min(y for x, y, w, h in boxes)
    half = max(400 - left, right - 400) + 2
    return dataclasses.replace(fig, width=2 * half, height=600 - top + 2)


def make_creatures(ctx):
    jobs = []
    folders = creature_folders(ctx)
    fitted = dict(run_all([(f, lambda f=f: fit_canvas(ctx, bestiary.FIGURES[f])) for f in folders]))
    for folder in sorted(folders, key=lambda f: int(f[1:])):
        fig = fitted[folder]
        out = os.path.join(ctx.textures, "guardians", folder)
        for action, make in (("Standby", creatures.standby), ("Attack_1", creatures.attack)):
            def job(fig=fig, out=out, action=action, make=make):
                return frames.frame_atlas(ctx.bake, ctx.work, f"guardians/{fig.folder}/{action}", make(fig),
                                          os.path.join(out, action + ".png"), os.path.join(out, action + ".xml"),
                                          action + ".png")
            jobs.append((f"{folder} {fig.name} {action}", job))
        jobs.append((f"{folder} {fig.name} StaticBone", lambda fig=fig, out=out: frames.still(
            ctx.bake, ctx.work, f"guardians/{fig.folder}/StaticBone", creatures.static(fig),
            os.path.join(out, "StaticBone.png"))))
    done = run_all(jobs)
    rows = [(label, baked) for label, baked in done if isinstance(baked, frames.Baked)]
    write_sheet(ctx, "creatures", "Guardians and creature-shaped enemies: Standby and Attack_1", rows, 2400)
    print(f"make_battle_art: {len(folders)} figure folders")
    return done


def to_atf(ctx, png):
    """The compressed texture beside a page, for the atlases whose files name ".atf"."""
    subprocess.run([sys.executable, os.path.join(ctx.root, "tools", "make_atf.py"), png, png[:-4] + ".atf"],
                   check=True, stdout=subprocess.DEVNULL)


def simple_family(ctx, folder, names, make, atf, sheet, title, width=1600, scale=1.0):
    """One atlas per name under assets/textures/<folder>/, its XML naming the .atf or the .png."""
    out = os.path.join(ctx.textures, folder)
    jobs = []
    for name in names:
        def job(name=name):
            baked = frames.frame_atlas(ctx.bake, ctx.work, f"{folder}/{name}", make(name),
                                       os.path.join(out, name + ".png"), os.path.join(out, name + ".xml"),
                                       name + (".atf" if atf else ".png"))
            if atf:
                to_atf(ctx, baked.png)
            return baked
        jobs.append((name, job))
    done = run_all(jobs)
    write_sheet(ctx, sheet, title, done, width, scale)
    return done


def swoosh_names(ctx):
    with open(os.path.join(ctx.root, "src", "data", "ActionData.cpp"), encoding="utf-8") as f:
        used = sorted(set(re.findall(r'\{"Attack_\d+", \{"(a\d+)"\}\}', f.read())))
    missing = set(used) - set(swooshes.SWOOSHES)
    if missing or not used:
        raise KeyError(f"swooshes :: no drawing for >> {sorted(missing) or 'the action table'}")
    return used


def trap_names(ctx):
    with open(os.path.join(ctx.root, "src", "data", "TrapData.cpp"), encoding="utf-8") as f:
        used = sorted(set(re.findall(r'\{\d{5}, \{"[^"]*", \d+, "([^"]+)"', f.read())), key=lambda n: int(n[11:]))
    missing = set(used) - set(traps.TRAPS)
    if missing or not used:
        raise KeyError(f"traps :: no drawing for >> {sorted(missing) or 'the trap table'}")
    return used


def make_swooshes(ctx):
    return simple_family(ctx, "actions", swoosh_names(ctx), swooshes.frames, True, "swooshes",
                         "Swooshes (the feet stand 40 px above the anchor)")


def make_cutins(ctx):
    return simple_family(ctx, "cutin", sorted(cutins.CUTINS), cutins.frames, False, "cutins", "Cut-ins", 2000, 0.5)


def make_traps(ctx):
    return simple_family(ctx, "traps", trap_names(ctx), traps.frames, False, "traps", "Traps and orbs", 2000)


def make_markers(ctx):
    out = os.path.join(ctx.textures, "battle")
    done = run_all([
        (name, lambda name=name, make=make: frames.frame_atlas(
            ctx.bake, ctx.work, f"battle/{name}", make(), os.path.join(out, name + ".png"),
            os.path.join(out, name + ".xml"), name + ".atf"))
        for name, make in (("activechar", markers.ring_frames), ("flash", markers.flash_frames))])
    for _, baked in done:
        to_atf(ctx, baked.png)
    write_sheet(ctx, "markers", "The acting-unit ring and the appearance flash", done)
    return done


FAMILIES = {
    "effects": make_effects,
    "swooshes": make_swooshes,
    "cutins": make_cutins,
    "traps": make_traps,
    "markers": make_markers,
    "creatures": make_creatures,
    "backgrounds": make_backgrounds,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bake", help="the svgbake rasteriser")
    ap.add_argument("--work", default="build/battle", help="folder for frame SVGs and contact sheets")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--only", nargs="*", help="families to draw (default: all)")
    ap.add_argument("--doc", action="store_true", help="print docs/battle-art.md")
    args = ap.parse_args()
    ctx = Context(args.root, args.bake, args.work)
    if args.doc:
        print(docs.document(ctx, creature_folders(ctx), background_uses(ctx), swoosh_names(ctx), trap_names(ctx)), end="")
        return
    for name in args.only or FAMILIES:
        FAMILIES[name](ctx)


if __name__ == "__main__":
    main()
