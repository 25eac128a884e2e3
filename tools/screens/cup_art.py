#!/usr/bin/env python3
"""Draws the football-cup event's art that the local asset server hands out: the event atlas
assets/event/cup.png + cup.xml (one flag "country<id>" per team of server/data/event.json and the
"icon_hot" mark) and one picture per event page, assets/images/event/<image>.png.

Usage: cup_art.py --bake path/to/svgbake [--work build/screens] [--root repo]
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from svg import (circle, ellipse, g, linear, path, poly, radial, rect, star_points, svg_document, text,  # noqa: E402
                 EVENING_SKY, EVENING_SKY_TOP, EVENING_SKY_GLOW, GOLD, GOLD_DARK, GOLD_LIGHT, INDIGO, INK, JADE,
                 JADE_DARK, JADE_LIGHT, PARCH, RED, RED_DARK, RED_LIGHT, SKY, SKY_DARK, SILVER, WHITE, WOOD,
                 WOOD_DARK, WOOD_LIGHT)

PAGE_W, PAGE_H = 820, 320
FLAG_W, FLAG_H = 60, 42
HOT_W, HOT_H = 56, 30
GAP = 4

# One look per team id: field colours and a mark in the middle; ids past the list cycle through it.
FLAGS = [
    (("band", RED, WHITE, RED), "sun"),
    (("band", JADE_DARK, GOLD_LIGHT, JADE_DARK), "star"),
    (("stripe", SKY, WHITE, SKY), "wave"),
    (("band", INDIGO, SILVER, INDIGO), "moon"),
    (("stripe", GOLD, RED_DARK, GOLD), "star"),
    (("band", WHITE, RED, WHITE), "sun"),
    (("stripe", JADE, WHITE, JADE_DARK), "moon"),
    (("band", WOOD_DARK, GOLD, WOOD_DARK), "wave"),
]


def flag(x, y, look):
    (kind, a, b, c), mark = look
    w, h = FLAG_W - 4, FLAG_H - 4
    x0, y0 = x + 2, y + 2
    if kind == "band":
        field = (rect(x0, y0, w, h / 3, fill=a) + rect(x0, y0 + h / 3, w, h / 3, fill=b)
                 + rect(x0, y0 + 2 * h / 3, w, h / 3, fill=c))
    else:
        field = (rect(x0, y0, w / 3, h, fill=a) + rect(x0 + w / 3, y0, w / 3, h, fill=b)
                 + rect(x0 + 2 * w / 3, y0, w / 3, h, fill=c))
    cx, cy = x0 + w / 2, y0 + h / 2
    glyph = {
        "sun": circle(cx, cy, 8, fill=RED_DARK if b == WHITE else GOLD, stroke=INK, stroke_width=1.2),
        "star": poly(star_points(cx, cy, 10, 4), fill=GOLD_LIGHT, stroke=INK, stroke_width=1.2),
        "wave": path(f"M{cx - 14},{cy} q7,-8 14,0 t14,0", fill="none", stroke=INK, stroke_width=2.5),
        "moon": path(f"M{cx + 3},{cy - 9} a9,9 0 1,0 0,18 a7,7 0 1,1 0,-18 z", fill=GOLD_LIGHT, stroke=INK,
                     stroke_width=1.2),
    }[mark]
    return g(rect(x + 1, y + 1, FLAG_W - 2, FLAG_H - 2, 4, fill=INK), field, glyph,
             rect(x0, y0, w, h, 3, fill="none", stroke=INK, stroke_width=2.5),
             rect(x0 + 2, y0 + 2, w - 4, 4, 2, fill=WHITE, fill_opacity=0.25))


def hot_mark(x, y):
    defs, fill = linear([(0, RED_LIGHT), (1, RED_DARK)])
    return defs, g(rect(x + 1, y + 1, HOT_W - 2, HOT_H - 2, 9, fill=fill, stroke=INK, stroke_width=2),
                   text(x + HOT_W / 2, y + 21, "HOT", 17, fill=GOLD_LIGHT, font_weight="bold", text_anchor="middle",
                        stroke=INK, stroke_width=3, paint_order="stroke"))


def atlas(ids):
    """The atlas page and its XML: the flags in a row of eight per line, the mark after them."""
    per_row = 8
    cells, xml = [], []
    for i, team in enumerate(ids):
        x, y = (i % per_row) * (FLAG_W + GAP), (i // per_row) * (FLAG_H + GAP)
        cells.append(flag(x, y, FLAGS[(team - 1) % len(FLAGS)]))
        xml.append(f'  <SubTexture name="country{team}" x="{x}" y="{y}" width="{FLAG_W}" height="{FLAG_H}"/>')
    rows = (len(ids) + per_row - 1) // per_row
    hx, hy = 0, rows * (FLAG_H + GAP)
    defs, mark = hot_mark(hx, hy)
    cells.append(mark)
    xml.append(f'  <SubTexture name="icon_hot" x="{hx}" y="{hy}" width="{HOT_W}" height="{HOT_H}"/>')
    width = per_row * (FLAG_W + GAP)
    height = hy + HOT_H + GAP
    page = svg_document(width, height, f"<defs>{defs}</defs>" + "".join(cells))
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n<TextureAtlas imagePath="cup.png">\n'
           + "\n".join(sorted(xml)) + "\n</TextureAtlas>\n")
    return page, doc


def stadium(label, line, pitch_tone):
    """A page picture: an evening stadium over a striped pitch, a ball and goal, the group's name."""
    sky_defs, sky = linear([(0, EVENING_SKY_TOP), (0.7, EVENING_SKY), (1, EVENING_SKY_GLOW)])
    wood_defs, wood = linear([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    glow_defs, glow = radial([(0, "#fff8d0"), (1, "#fff8d0")])
    defs = sky_defs + wood_defs + glow_defs
    light, dark = pitch_tone
    stripes = "".join(rect(14 + i * 66, 190, 66, 116, fill=light if i % 2 == 0 else dark) for i in range(12))
    stands = "".join(rect(14, 120 + i * 18, PAGE_W - 28, 16, fill="#3b2f4a" if i % 2 == 0 else "#4b3b5a")
                     for i in range(4))
    crowd = "".join(circle(30 + (i * 37) % (PAGE_W - 50), 128 + 18 * ((i * 7) % 4), 5,
                           fill=[RED, GOLD, SKY, JADE_LIGHT, PARCH][i % 5], opacity=0.8) for i in range(60))
    lamps = "".join(g(rect(x - 3, 40, 6, 80, fill=SILVER, stroke=INK, stroke_width=1.5),
                      rect(x - 22, 24, 44, 20, 4, fill=GOLD_LIGHT, stroke=INK, stroke_width=2),
                      ellipse(x, 34, 60, 26, fill="#fff8d0", opacity=0.18))
                    for x in (70, PAGE_W - 70))
    field_lines = (path(f"M14,248 L{PAGE_W - 14},248", stroke=WHITE, stroke_width=3, stroke_opacity=0.7)
                   + ellipse(PAGE_W / 2, 248, 70, 22, fill="none", stroke=WHITE, stroke_width=3, stroke_opacity=0.7))
    goal = g(rect(640, 170, 130, 70, 0, fill="none", stroke=WHITE, stroke_width=5),
             *[path(f"M{640 + i * 13},170 L{640 + i * 13},240", stroke=WHITE, stroke_width=1, stroke_opacity=0.5)
               for i in range(1, 10)])
    ball = g(circle(560, 262, 18, fill=WHITE, stroke=INK, stroke_width=2.5),
             poly(star_points(560, 262, 8, 6, n=5), fill=INK))
    board = g(rect(180, 58, 460, 64, 14, fill=wood, stroke=INK, stroke_width=3),
              text(410, 100, label, 34, fill=GOLD_LIGHT, font_weight="bold", text_anchor="middle", stroke=INK,
                   stroke_width=6, paint_order="stroke"))
    caption = text(410, 296, line, 20, fill=PARCH, font_weight="bold", text_anchor="middle", stroke=INK,
                   stroke_width=4, paint_order="stroke")
    body = (rect(0, 0, PAGE_W, PAGE_H, 18, fill=wood, stroke=INK, stroke_width=3)
            + rect(10, 10, PAGE_W - 20, PAGE_H - 20, 12, fill=sky, stroke=INK, stroke_width=2)
            + lamps + stands + crowd + stripes + field_lines + goal + ball + board + caption
            + rect(14, 14, PAGE_W - 28, PAGE_H - 28, 10, fill="none", stroke=GOLD, stroke_width=1.5,
                   stroke_opacity=0.6))
    return svg_document(PAGE_W, PAGE_H, f"<defs>{defs}</defs>" + body)


PICTURES = {
    "cup_group_a": lambda: stadium("Group A", "Four teams, one pot", (JADE, JADE_DARK)),
    "cup_group_b": lambda: stadium("Group B", "Back the side you believe in", ("#4fae6a", "#2f7a46")),
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bake", required=True, help="the svgbake rasteriser")
    ap.add_argument("--work", default="build/screens")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    with open(os.path.join(args.root, "server", "data", "event.json"), encoding="utf-8") as f:
        event = json.load(f)
    ids = sorted({team["id"] for page in event["contentList"] for team in page["buttonList"]})
    images = [page["image"] for page in event["contentList"]]
    missing = [name for name in images if name not in PICTURES]
    if missing:
        sys.exit(f"cup_art: no drawing for the page pictures >> {', '.join(missing)}")

    work = os.path.join(args.work, "cup")
    os.makedirs(work, exist_ok=True)
    atlas_out = os.path.join(args.root, event["iconfile"].join(["assets/", ""]))
    os.makedirs(os.path.dirname(atlas_out), exist_ok=True)
    page, doc = atlas(ids)
    with open(os.path.join(work, "cup.svg"), "w", encoding="utf-8") as f:
        f.write(page)
    with open(atlas_out + ".xml", "w", encoding="utf-8") as f:
        f.write(doc)
    subprocess.run([args.bake, os.path.join(work, "cup.svg"), atlas_out + ".png", atlas_out + ".xml"], check=True)
    print(f"cup_art: {os.path.relpath(atlas_out, args.root)}.png/.xml: {len(ids)} flags")

    pictures = os.path.join(args.root, "assets", "images", "event")
    os.makedirs(pictures, exist_ok=True)
    for name in images:
        svg = os.path.join(work, name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(PICTURES[name]())
        png = os.path.join(pictures, name + ".png")
        subprocess.run([args.bake, svg, png], check=True)
        print(f"cup_art: {os.path.relpath(png, args.root)}: {os.path.getsize(png) // 1024} KB")


if __name__ == "__main__":
    main()
