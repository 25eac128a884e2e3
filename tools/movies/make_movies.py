#!/usr/bin/env python3
"""Writes the packaged movies under assets/swf/: the ten start-up movies (the character actions
in actionbase/ActionBase.svg, the interface symbols in UIMain.svg, the others empty for now) and
the part movies of the gear under head/, clothing/ and weapon/.

Usage: make_movies.py [--root repo]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import movie as mv  # noqa: E402  (puts tools/art on the path)
import parts  # noqa: E402
import rig  # noqa: E402
import ui  # noqa: E402
from svg import fmt, rect  # noqa: E402

# The start-up movies by file, with what each holds.
STARTUP = {
    "Village": "Village screen symbols.",
    "UIMain": "Interface symbols shared by every screen: the status bar and the popups.",
    "InventoryPanel": "Inventory screen symbols.",
    "ProfilePanel": "Profile screen symbols.",
    "ShopPanel": "Shop screen symbols.",
    "QuestPanel": "Quest screen symbols.",
    "FriendListPanel": "Friend screen symbols.",
    "PaymentPanel": "Payment screen symbols.",
    "EventPanel": "Event screen symbols.",
}


def key_text(x, y, a):
    return f"translate({fmt(round(x, 2))} {fmt(round(y, 2))}) rotate({fmt(round(a, 2))})"


def bare_parts():
    """What the action movie itself draws in each slot: the wooden dummy, no weapons."""
    drawn = parts.clothing_parts(parts.BARE)
    head, _ = parts.head_bare()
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
    title, make = parts.HEADS[number]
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
    title, right, left = parts.WEAPONS[number]
    m = mv.Movie(f"Weapon {number}: {title}.")
    d = m.draw()
    part_symbol(m, f"{number}_l_weapon", left(d, 0.78) if left else "")
    part_symbol(m, f"{number}_r_weapon", right(d))
    m.take(d)
    return m


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    out = os.path.join(args.root, "assets", "swf")

    written = []

    def save(m, relative):
        m.write(os.path.join(out, relative))
        written.append((relative, m.names()))

    for name, comment in STARTUP.items():
        m = mv.Movie(comment)
        if name == "UIMain":
            ui.status_bar(m)
            ui.merge_account(m)
        save(m, name + ".svg")
    save(action_movie(), "actionbase/ActionBase.svg")
    for number in parts.HEADS:
        save(head_movie(number), f"head/head_{number}.svg")
    for number in parts.OUTFITS:
        save(clothing_movie(number), f"clothing/clothing_{number}.svg")
    for number in parts.WEAPONS:
        save(weapon_movie(number), f"weapon/wpn_{number}.svg")
    for relative, names in written:
        print(f"make_movies: assets/swf/{relative}: {len(names)} symbols")


if __name__ == "__main__":
    main()
