"""Writes docs/battle-art.md from the drawings' own tables, the shipped data and the committed
atlases (their frame names, counts and boxes), so the document says what the files hold."""
import collections
import os
import re
import xml.etree.ElementTree as ET

import bestiary
import creatures
import cutins
import effects
import places
import swooshes
import traps


def atlas_frames(path, prefix):
    """(count, box width, box height, first name, last name) of the frames of an atlas XML."""
    root = ET.parse(path).getroot()
    subs = sorted((s for s in root.iter("SubTexture") if s.get("name").startswith(prefix)), key=lambda s: s.get("name"))
    w = int(subs[0].get("frameWidth", subs[0].get("width")))
    h = int(subs[0].get("frameHeight", subs[0].get("height")))
    return len(subs), w, h, subs[0].get("name"), subs[-1].get("name"), root.get("imagePath")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def atlas_rows(tex, folder, names_, used, look):
    """Table rows of one atlas per name: name, what uses it, its frame count and box, its look."""
    out = []
    for name in names_:
        n, bw, bh, _, _, _ = atlas_frames(os.path.join(tex, folder, name + ".xml"), name)
        out.append(f"| `{name}` | {used(name)} | {n} | {bw} x {bh} | {look(name)} |")
    return out


def names(ids):
    return ", ".join(str(i) for i in ids)


def document(ctx, folders, backgrounds, swoosh_names, trap_names):
    tex = ctx.textures
    skills = ctx.skills()
    out = []
    w = out.append
    w("# Battle art")
    w("")
    w("Every picture and sound the battle screen loads, the frames in each (names, counts, sizes), how the")
    w("game plays and places them, and which data names them. All of it is drawn by")
    w("`tools/make-battle-art.sh` (the Python in `tools/battle/`, in the style of `docs/art.md`) and made")
    w("by `tools/make-sounds.sh` (`tools/sounds/battle_sounds.py`); this page is written by")
    w("`tools/battle/make_battle_art.py --doc`. `tests/assets/BattleAssetsTest.cpp` checks that every skill,")
    w("action row, skill type, trap row, figure folder and background index of the shipped data finds its")
    w("files with the frames the code asks for; `tests/assets/TextureAtlasFilesTest.cpp` checks every atlas")
    w("page.")
    w("")
    w("## Conventions")
    w("")
    w("- An animation is the sub-textures of its atlas whose names begin with its name, in name order:")
    w("  name + \"_\" + a two-digit frame index from 00. All frames of an animation share one frame box")
    w("  (`frameX`, `frameY`, `frameWidth`, `frameHeight` in the XML): each picture is trimmed to its")
    w("  visible pixels and packed, and the box gives it back its place, so an animation anchored on its")
    w("  box's bottom centre stands still. The boxes below are the sizes the code lays out against.")
    w("- Pages are palette PNGs (at most 256 colours with alpha), 2 px apart with their edges copied")
    w("  outwards; \".atf\" pages are our compressed container (`tools/make_atf.py`) of the PNG beside them.")
    w("- Pictures are drawn at stage size: a ninja at the game's battle scale 0.5 stands about 115 px tall,")
    w("  a field cell is 100 x 90, and a unit's anchor (its feet) is the cell origin + (50, 80).")
    w("- Sounds are mono MP3 at 64 kbit/s, normalised to -3 dB; effects last at most 1.35 s, the music")
    w("  loops 16 to 19 s.")
    w("")
    w("## Files")
    w("")
    w("| Kind | Files | Frames | Played | Anchor | Named by |")
    w("|---|---|---|---|---|---|")
    w("| skill effect | `assets/textures/effects/N.xml`, `N.png`, `assets/sounds/effects/N.mp3` | `N_00` to `N_11` | 12 fps, the hit frames held 0.15 s | bottom centre on the target's feet | `swf` of skills.json |")
    w("| swoosh | `assets/textures/actions/N.xml`, `N.atf` (and its source `N.png`), `assets/sounds/actions/N.mp3` | `N_00` to `N_09` | 12 fps with the attack | bottom centre 40 px below the attacker's feet, mirrored when it faces left | `effect` of the action table (src/data/ActionData.cpp) |")
    w("| cut-in | `assets/textures/cutin/N.xml`, `N.png` (no sound) | `N_00` to `N_13` | 12 fps; the attack starts at 0.8 s | top-left at the field's top-left (stage 30, 90) | `c` + the skill's `type` (c1 for any other) |")
    w("| trap | `assets/textures/traps/N.xml`, `N.png`, `assets/sounds/traps/N.mp3` | `N_00` to `N_11` | still on frame 0, then once at 12 fps, resting on the last | bottom centre on the cell's anchor | `swf` of the trap table (src/data/TrapData.cpp) |")
    w("| acting-unit ring | `assets/textures/battle/activechar.xml`, `activechar.atf` (`.png` source) | `activechar_00` to `_07` | loop at 10 fps | centred 5 px above the feet | the battle scene's file list |")
    w("| appearance flash | `assets/textures/battle/flash.xml`, `flash.atf` (`.png` source) | `flash_00` to `_07` | once at 12 fps | bottom centre on the feet | the battle scene's file list |")
    w("| figure | `assets/textures/guardians/F/Standby.xml`, `Standby.png`, `Attack_1.xml`, `Attack_1.png`, `StaticBone.png` | `Standby_00` to `_05`, `Attack_1_00` to `_12`; the still picture `StaticBone` | Standby at 8 fps, its last frame held 1.5 s; Attack_1 at the action's fps (12), the strike on frame 5 | bottom centre on the feet, facing right | `swf` of guardians.json, `texture` of the enemy and NPC tables, and \"g0\" |")
    w("| background | `assets/textures/battle/bgN.jpg`, 960 x 640 | - | stretched to the stage | - | `bg` of the quest flows, 1 without a quest, 9 in the arena |")
    w("| target marker | the symbol `UIMain.TargetIcon` of `assets/swf/UIMain.svg` (see docs/movies.md) | its child `icon` baked at scale 1 | spun about its centre | centre half its height above the feet | the target marker code |")
    w("")

    # ---- skill effects
    w("## Skill effects")
    w("")
    w("Seven families, by what the skill does: a thrown projectile flies in from the attacker's side (the")
    w("left; the game mirrors the effect for an attacker facing left) and bursts on the hit frame; a slash")
    w("cuts across the body; an impact comes down with a shock ring and dust; a spirit rite gathers a rune")
    w("circle under the target and flares; a heal glow rises in a soft column; a buff aura climbs the body")
    w("from a ring at the feet; an area blast spreads wide on the ground. Colours follow the element (fire,")
    w("steel, wind, thunder, earth, poison, hex, shadow, light, water, spirit, ...) and each effect has its")
    w("own motif. Every effect peaks on its hit frames (the frame of index f for a hit f) and its sound")
    w("lands its blow at the same moment ((f - 1) / 12 s + 0.15 s per hit so far). Effects of skills whose")
    w("area reaches past the target (range above 0 or drawn on every unit of the area) use the wide box.")
    w("")
    w("| Effect | Look | Frames | Box | Hits | Skills |")
    w("|---|---|---|---|---|---|")
    for e in effects.effects(skills):
        n, bw, bh, _, _, _ = atlas_frames(os.path.join(tex, "effects", e.name + ".xml"), e.name)
        ids = [s["id"] for s in e.skills]
        w(f"| `{e.name}` | {e.describe()} | {n} | {bw} x {bh} | {names(e.hits)} | {names(ids)} |")
    w("")

    # ---- swooshes, cut-ins, traps, markers
    w("## Swooshes")
    w("")
    w("| Swoosh | Actions | Frames | Box | Look |")
    w("|---|---|---|---|---|")
    with open(os.path.join(ctx.root, "src", "data", "ActionData.cpp"), encoding="utf-8") as f:
        rows = re.findall(r'\{"(Attack_\d+)", \{"(a\d+)"\}\}', f.read())
    by_swoosh = collections.defaultdict(list)
    for action, name in rows:
        by_swoosh[name].append(action)
    out += atlas_rows(tex, "actions", swoosh_names, lambda n: ", ".join(by_swoosh[n]), lambda n: swooshes.SWOOSHES[n][1])
    w("")
    w("All four peak on the attack's strike (frame 5, index 4); they are pale and neutral, so they go with")
    w("any skill. The feet stand 40 px above the box's bottom edge.")
    w("")
    w("## Cut-ins")
    w("")
    w("| Cut-in | Skill type | Frames | Box | Look |")
    w("|---|---|---|---|---|")
    out += atlas_rows(tex, "cutin", sorted(cutins.CUTINS), cutins.type_of, lambda n: cutins.CUTINS[n][5])
    w("")
    w("The band shoots in from the left over frames 1 to 3, holds its emblem (frames 4 to 10) and is cut")
    w("away to the right by frame 13; frames 0 and 13 are empty.")
    w("")
    w("## Traps and orbs")
    w("")
    w("| Animation | Trap rows | Frames | Box | Look |")
    w("|---|---|---|---|---|")
    with open(os.path.join(ctx.root, "src", "data", "TrapData.cpp"), encoding="utf-8") as f:
        trap_rows = re.findall(r'\{(\d{5}), \{"([^"]*)", \d+, "([^"]+)"', f.read())
    out += atlas_rows(tex, "traps", trap_names, lambda n: ", ".join(f"{i} {t}" for i, t, s in trap_rows if s == n),
                      lambda n: traps.TRAPS[n][1])
    w("")
    w(f"Each goes off on frame {traps.FIRE}. The wood block, the caltrops and the water seal end as they")
    w("began (those traps stay on the field); the others end in a faint mark or nothing.")
    w("")
    w("## The scene's own atlases")
    w("")
    w("| Texture | Atlas | Frames | Box | Look |")
    w("|---|---|---|---|---|")
    for name, look in (("activechar", "a gold ring on the ground with three white arcs chasing round it"),
                       ("flash", "a pillar of light drops, bursts into a puff of white smoke with a gold ring, clears")):
        n, bw, bh, first, last, image = atlas_frames(os.path.join(tex, "battle", name + ".xml"), name)
        w(f"| `{first}` to `{last}` | battle/{name}.xml ({image}) | {n} | {bw} x {bh} | {look} |")
    w("")

    # ---- figures
    w("## Guardians and creature-shaped enemies")
    w("")
    w("Drawn as spirit animals and creatures in the chibi manner of the ninja figures (big heads, stubby")
    w("limbs, ink outlines, flat colours). Each folder holds both actions on one box, wide enough both ways")
    w("for the lunge, so the figure keeps its place when its action changes. Standby is a breath whose last")
    w("frame is the rest pose; Attack_1 winds up on frames 2 to 4, strikes on frame 5 (where every skill's")
    w("effect starts) and recovers. `StaticBone.png` is the rest pose at twice the battle size, for the")
    w("large previews, cropped around its bottom centre.")
    w("")
    w("| Folder | Figure | Used by | Standby | Attack_1 | Box | StaticBone | Look |")
    w("|---|---|---|---|---|---|---|---|")
    for folder in sorted(folders, key=lambda f: int(f[1:])):
        fig = bestiary.FIGURES[folder]
        d = os.path.join(tex, "guardians", folder)
        sn, bw, bh, _, _, _ = atlas_frames(os.path.join(d, "Standby.xml"), "Standby")
        an, _, _, _, _, _ = atlas_frames(os.path.join(d, "Attack_1.xml"), "Attack_1")
        sw, sh = png_size(os.path.join(d, "StaticBone.png"))
        w(f"| `{folder}` | {fig.name} | {'; '.join(folders[folder])} | {sn} | {an} | {bw} x {bh} | {sw} x {sh} | "
          f"{fig.description} |")
    w("")
    w(f"Frames: Standby {creatures.STANDBY_FRAMES}, Attack_1 {creatures.ATTACK_FRAMES}.")
    w("")

    # ---- backgrounds
    w("## Backgrounds")
    w("")
    w("Layered flat scenes: a band of sky and distant silhouettes above y 120 (the field's top row stands at")
    w("y 170), the ground below lit in the middle and kept calm where the units stand, the detail at the")
    w("horizon, the side edges and along the bottom under the skill bar.")
    w("")
    w("| Picture | Scene | Shown in |")
    w("|---|---|---|")
    for n, quests in backgrounds.items():
        w(f"| `battle/bg{n}.jpg` | {places.BACKGROUNDS[n][1]} | {quests} |")
    w("")

    # ---- sounds
    w("## Sounds")
    w("")
    w("| Sound | File | What it is |")
    w("|---|---|---|")
    for name, what in (("battlestart", "a gong-like low hit under a rising koto figure"),
                       ("battlebgm", "the battle music: a koto melody in D over a soft bass, a taiko on the beat; a 19 s loop"),
                       ("bossbgm", "the last battle's music: a faster koto line in A, heavier taiko; a 16 s loop"),
                       ("bossbattle", "a double taiko hit with a low growl, played twice as the last battle opens"),
                       ("charge", "a rising hum"), ("dodge", "a quick whoosh, on a teleport"),
                       ("dead", "a soft falling tone with a puff"),
                       ("defeat", "a falling koto phrase over a low bass (also the result scene's)"),
                       ("victory", "a rising koto fanfare with two drum hits (result scene)"),
                       ("levelup", "a rising sparkle of plucked notes (result scene)"),
                       ("drop", "a two-note chime, an item dropped (result and village scenes)")):
        w(f"| `{name}` | `assets/sounds/battle/{name}.mp3` | {what} |")
    w("| effect N | `assets/sounds/effects/N.mp3` | made from its effect's family, motif and colour (a whoosh and a thump for a projectile, a swish and a ring for a slash, a deep thump for an impact, a shimmer and a chime for a rite, a rising arpeggio for a heal, a rising hum for an aura, a boom for an area), pitched by its element |")
    w("| swoosh N | `assets/sounds/actions/N.mp3` | a1 a humming push, a2 a long whoosh, a3 a whoosh and a thud, a4 a take-off and a landing thump |")
    w("| trap N | `assets/sounds/traps/N.mp3` | an explosion, a wooden knock, metal tings, a splash, creaking roots, a hiss of gas, a croak and a thump, a snake's hiss, a squelch; orbs a rising chime in their own key, the terror orbs a dark falling tone |")
    w("")
    w("## Making them")
    w("")
    w("```")
    w("tools/make-battle-art.sh             # draw every family; contact sheets in build/battle/contact/")
    w("tools/make-battle-art.sh effects     # one family (effects swooshes cutins traps markers creatures backgrounds)")
    w("tools/make-battle-art.sh --preview   # then mock battle screens and a figure line-up in build/battle/preview/")
    w("tools/make-sounds.sh                 # every sound, the battle's included")
    w("python3 tools/battle/make_battle_art.py --doc > docs/battle-art.md")
    w("```")
    w("")
    w("A new effect name in skills.json needs an entry in `EFFECTS` of `tools/battle/effects.py`, a new")
    w("figure folder one in `FIGURES` of `tools/battle/bestiary.py`, a new trap animation one in `TRAPS` of")
    w("`tools/battle/traps.py`, a new background index one in `BACKGROUNDS` of `tools/battle/places.py`; the")
    w("script stops and names what is missing. Colours come from the palette of `tools/art/svg.py`.")
    return "\n".join(out) + "\n"

