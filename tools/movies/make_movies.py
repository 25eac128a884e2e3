#!/usr/bin/env python3
"""Writes the packaged movies under assets/swf/: the ten start-up movies (the character actions
in actionbase/ActionBase.svg, the interface symbols in UIMain.svg, InventoryPanel.svg,
ProfilePanel.svg and PaymentPanel.svg, the quest board in QuestPanel.svg, the friend list in
FriendListPanel.svg, the others empty for now) and the part movies of the gear under head/,
clothing/ and weapon/.

Usage: make_movies.py [--root repo]              write the movies
       make_movies.py --mocks folder [--root repo] write them, and what the review sheets put into
                                                   the interface symbols (mocks.txt, mocks.svg)
       make_movies.py --doc-rows [--root repo]   print the part-movie rows of docs/movies.md
"""
import argparse
import collections
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import movie as mv  # noqa: E402  (puts tools/art on the path)
import arena  # noqa: E402
import bag  # noqa: E402
import battle_ui  # noqa: E402
import boards  # noqa: E402
import cup  # noqa: E402
import guardians  # noqa: E402
import heads  # noqa: E402
import panel_parts  # noqa: E402
import parts  # noqa: E402
import profile  # noqa: E402
import rig  # noqa: E402
import market  # noqa: E402
import shop  # noqa: E402
import social  # noqa: E402
import ui  # noqa: E402
import village  # noqa: E402
import weapons  # noqa: E402
import svg  # noqa: E402
from svg import fmt, rect  # noqa: E402

# The start-up movies by file, with what each holds.
STARTUP = {
    "Village": "The village hub's layout: its signs, one button per side screen.",
    "UIMain": "Interface symbols shared by every screen: the status bar, the popups, the target marker and "
              "the battle screen.",
    "InventoryPanel": "Symbols of the bag pages, the tama workshop and the guardians.",
    "ProfilePanel": "Symbols of the profile viewer.",
    "ShopPanel": "Shop screen symbols.",
    "QuestPanel": "Quest and arena screen symbols.",
    "FriendListPanel": "Friend screen symbols.",
    "PaymentPanel": "Symbols of the treasure shop.",
    "EventPanel": "Event screen symbols.",
}

# The start-up movies that hold the symbols of the pages, and what draws them.
PAGES = {
    "InventoryPanel": lambda m: (bag.symbols(m), guardians.symbols(m)),
    "ProfilePanel": profile.symbols,
    "PaymentPanel": shop.symbols,
    "QuestPanel": lambda m: (boards.quest_movie(m), arena_symbols(m)),
    "FriendListPanel": lambda m: (boards.friend_movie(m), social.symbols(m)),
    "EventPanel": lambda m: handing_back_ids(cup.symbols, m),
    "ShopPanel": lambda m: handing_back_ids(market.symbols, m),
}


def handing_back_ids(draw, movie):
    """Draws symbols that hand back the definition ids they took, so the movies written after them
    are not renumbered."""
    first_id = svg._next_id[0]
    draw(movie)
    svg._next_id[0] = first_id


def arena_symbols(movie):
    """The arena's symbols, after the quest board's; they hand back the definition ids they took,
    so the movies written after this one are not renumbered."""
    first_id = svg._next_id[0]
    arena.symbols(movie)
    svg._next_id[0] = first_id


def key_text(x, y, a):
    return f"translate({fmt(round(x, 2))} {fmt(round(y, 2))}) rotate({fmt(round(a, 2))})"


def bare_parts():
    """What the action movie itself draws in each slot: the wooden dummy, no weapons."""
    drawn = parts.clothing_parts(parts.BARE)
    head, _ = heads.bare()
    drawn["head"] = head
    return drawn


def action_symbol(movie, name, poses):
    """ActionBase.<name>: one child "action", a clip of one frame per pose whose children are
    an undrawn strip on the ground (see rig.reach) and the part slots, moved per frame by their
    keys."""
    bare = bare_parts()
    r = rig.reach(poses)
    slots = [mv.shape(rect(-r, -1, 2 * r, 1, fill="none"))]
    solved = [rig.solve(p) for p in poses]
    for slot in rig.SLOTS:
        first = key_text(*solved[0][slot])
        keys, last = [], first
        for frame, pose in enumerate(solved[1:], start=2):
            t = key_text(*pose[slot])
            if t != last:
                keys.append(f"{frame}: {t}")
                last = t
        drawing = [mv.shape(bare[slot])] if slot in bare else []
        slots.append(mv.container(drawing, name=slot, transform=first, tm_keys="; ".join(keys) or None))
    clip = mv.container(slots, name="action", lines=True, tm_frames=len(poses))
    movie.symbol("ActionBase." + name, [clip])


def action_movie():
    m = mv.Movie("Character actions: ActionBase.<action>, each a clip \"action\" of part slots.")
    for name, (make, _) in rig.ACTIONS.items():
        action_symbol(m, name, make())
    return m


def part_symbol(movie, symbol, drawing):
    movie.symbol(symbol, [mv.shape(drawing)] if drawing else [])


def head_movie(number):
    title, make = heads.HEADS[number]
    m = mv.Movie(f"Head gear {number}: {title}.")
    front, back = make()
    part_symbol(m, f"{number}_hair", front)
    part_symbol(m, f"{number}_back_hair", back)
    return m


def clothing_movie(number):
    title, outfit = parts.OUTFITS[number]
    m = mv.Movie(f"Clothing {number}: {title}.")
    drawn = parts.clothing_parts(outfit)
    for part in parts.CLOTHING_PARTS:
        part_symbol(m, f"{number}_{part}", drawn[part])
    return m


def weapon_movie(number):
    title, right, left = weapons.WEAPONS[number]
    m = mv.Movie(f"Weapon {number}: {title}.")
    d = m.draw()
    part_symbol(m, f"{number}_l_weapon", left(d, parts.FAR) if left else "")
    part_symbol(m, f"{number}_r_weapon", right(d))
    m.take(d)
    return m


def doc_rows(root):
    """The rows of the part-movie table of docs/movies.md: symbols, file, gear, who wears it
    (the starter character and the players the local server makes, the enemies of the enemy
    table, the NPCs of the NPC table)."""
    with open(os.path.join(root, "server", "data", "starter.json"), encoding="utf-8") as f:
        starter = json.load(f)
    with open(os.path.join(root, "server", "data", "bots.json"), encoding="utf-8") as f:
        bots = collections.Counter(gear for bot in json.load(f)["bots"] for gear in bot["gear"])
    with open(os.path.join(root, "src", "data", "EnemyData.cpp"), encoding="utf-8") as f:
        kits = re.findall(r"\{(\d{5}),\s*(\d+),\s*(\d+),\s*(\d+),\s*\{", f.read())
    enemies = collections.Counter(int(x) for kit in kits for x in kit[1:] if x != "0")
    with open(os.path.join(root, "src", "data", "NPCData.cpp"), encoding="utf-8") as f:
        npc_text = f.read()
    npcs = collections.Counter(int(x) for x in re.findall(r"speaker\(\"[^\"]*\", (\d+)\)", npc_text))
    npcs.update(int(x) for x in re.findall(r"hero\.(?:weapon|clothing|head) = (\d+);", npc_text))

    def worn(gear):
        who = ["the starter character"] if gear in (starter["head"], starter["clothing"], starter["weapon"]) else []
        if bots[gear]:
            who.append(f"{bots[gear]} server player{'' if bots[gear] == 1 else 's'}")
        if enemies[gear]:
            who.append(f"{enemies[gear]} enem{'y' if enemies[gear] == 1 else 'ies'}")
        if npcs[gear]:
            who.append(f"{npcs[gear]} NPC{'' if npcs[gear] == 1 else 's'}")
        return ", ".join(who) or "any player who gets the item"

    rows = []
    for n, (name, _) in heads.HEADS.items():
        rows.append(f"| `{n}_hair`, `{n}_back_hair` | head/head_{n}.svg | {1500000 + n} {name} | {worn(1500000 + n)} |")
    for n, (name, _) in parts.OUTFITS.items():
        symbols = ", ".join(f"`{n}_{part}`" for part in parts.CLOTHING_PARTS)
        rows.append(f"| {symbols} | clothing/clothing_{n}.svg | {1400000 + n} {name} | {worn(1400000 + n)} |")
    for n, (name, _, left) in weapons.WEAPONS.items():
        hands = "in each hand" if left else "in the right hand"
        rows.append(f"| `{n}_l_weapon`, `{n}_r_weapon` | weapon/wpn_{n}.svg | {1300000 + n} {name}, {hands} | "
                    f"{worn(1300000 + n)} |")
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--doc-rows", action="store_true", help="print the part-movie rows of docs/movies.md")
    ap.add_argument("--mocks", metavar="FOLDER", help="also write the review sheets' mocks into FOLDER")
    args = ap.parse_args()
    if args.doc_rows:
        print("\n".join(doc_rows(args.root)))
        return
    out = os.path.join(args.root, "assets", "swf")

    written = []

    def save(m, relative):
        m.write(os.path.join(out, relative))
        written.append((relative, m.names()))

    for name, comment in STARTUP.items():
        if name in PAGES:
            continue
        m = mv.Movie(comment)
        if name == "Village":
            continue
        if name == "UIMain":
            ui.status_bar(m)
            ui.merge_account(m)
            ui.target_icon(m)
            # Last in the file: it hands back the definition ids it took, so the files written
            # after this one are not renumbered.
            battle_ui.battle_scene(m)
        save(m, name + ".svg")
    save(action_movie(), "actionbase/ActionBase.svg")
    for number in heads.HEADS:
        save(head_movie(number), f"head/head_{number}.svg")
    for number in parts.OUTFITS:
        save(clothing_movie(number), f"clothing/clothing_{number}.svg")
    for number in weapons.WEAPONS:
        save(weapon_movie(number), f"weapon/wpn_{number}.svg")
    # The page movies come last, so that the gradient ids of the movies above stay as they were;
    # the village's signs after them, for the same reason.
    for name, draw in PAGES.items():
        m = mv.Movie(STARTUP[name])
        draw(m)
        save(m, name + ".svg")
    m = mv.Movie(STARTUP["Village"])
    village.village_scene(m)
    save(m, "Village.svg")
    for relative, names in written:
        print(f"make_movies: assets/swf/{relative}: {len(names)} symbols")
    if args.mocks:
        write_mocks(args.mocks)


def write_mocks(folder):
    """The review sheets' mocks: the placeholder fillings and the movie of code-set texts."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "mocks.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(panel_parts.MOCKS) + "\n")
    m = mv.Movie("Texts the code sets, drawn over the interface symbols on the review sheets.")
    for name, children in panel_parts.OVERLAYS:
        m.symbol("Mock." + name, children)
    m.write(os.path.join(folder, "mocks.svg"))
    print(f"make_movies: {folder}/mocks.txt: {len(panel_parts.MOCKS)} mocks")


if __name__ == "__main__":
    main()
