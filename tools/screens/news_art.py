#!/usr/bin/env python3
"""Draws the news banners that the local asset server hands out with the login's news (listed in
server/data/login.json) and writes them as assets/news/<name>.png: lacquered boards in a wooden
frame, each with a little scene, a headline and a line under it.

Usage: news_art.py --bake path/to/svgbake [--work build/screens] [--root repo]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from svg import (circle, ellipse, g, linear, path, poly, radial, rect, svg_document, text, EVENING_SKY,  # noqa: E402
                 EVENING_SKY_ROSE, EVENING_SKY_TOP, GOLD, GOLD_DARK, GOLD_LIGHT, INK, JADE, JADE_DARK,
                 JADE_LIGHT, LANTERN_RED, RED, RED_DARK, WOOD, WOOD_DARK, WOOD_LIGHT, PARCH)

WIDTH, HEIGHT = 820, 200


def frame(sky_stops):
    sky_defs, sky = linear(sky_stops)
    wood_defs, wood = linear([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    defs = sky_defs + wood_defs
    body = (rect(0, 0, WIDTH, HEIGHT, 18, fill=wood, stroke=INK, stroke_width=3)
            + rect(10, 10, WIDTH - 20, HEIGHT - 20, 12, fill=sky, stroke=INK, stroke_width=2)
            + rect(14, 14, WIDTH - 28, HEIGHT - 28, 10, fill="none", stroke=GOLD, stroke_width=1.5,
                   stroke_opacity=0.6))
    return defs, body


def headline(title, line):
    return (text(318, 90, title, 38, fill=GOLD_LIGHT, font_weight="bold", stroke=INK, stroke_width=6,
                 paint_order="stroke")
            + text(320, 134, line, 21, fill=PARCH, font_weight="bold", stroke=INK, stroke_width=4,
                   paint_order="stroke"))


def lantern(x, y, s=1.0):
    glow_defs, glow = radial([(0, "#fff2b0"), (0.5, LANTERN_RED), (1, RED_DARK)])
    return glow_defs, g(
        path(f"M{x},{y - 40 * s} L{x},{y - 26 * s}", stroke=INK, stroke_width=2),
        ellipse(x, y, 22 * s, 27 * s, fill=glow, stroke=INK, stroke_width=2),
        rect(x - 12 * s, y - 30 * s, 24 * s, 6 * s, 2, fill=GOLD_DARK, stroke=INK, stroke_width=1.5),
        rect(x - 12 * s, y + 24 * s, 24 * s, 6 * s, 2, fill=GOLD_DARK, stroke=INK, stroke_width=1.5),
        path(f"M{x - 14 * s},{y} Q{x},{y + 6 * s} {x + 14 * s},{y}", stroke=RED_DARK, stroke_width=1.5,
             fill="none"))


def festival():
    defs, body = frame([(0, EVENING_SKY_TOP), (0.6, EVENING_SKY), (1, EVENING_SKY_ROSE)])
    stars = "".join(circle(x, y, r, fill="#fff6d8", opacity=0.8)
                    for x, y, r in [(60, 40, 2), (130, 60, 1.5), (250, 34, 2), (520, 40, 1.5), (700, 30, 2),
                                    (760, 70, 1.5)])
    parts = [stars, circle(772, 52, 24, fill="#fff0c0", opacity=0.9)]
    # A string of lanterns across the left of the board.
    parts.append(path("M20,48 Q160,96 300,52", stroke=INK, stroke_width=2, fill="none"))
    for x, y, s in [(70, 100, 1.0), (150, 118, 1.15), (235, 102, 1.0)]:
        d, shape = lantern(x, y, s)
        defs += d
        parts.append(shape)
    parts.append(headline("Festival of Lanterns", "Light the village: double XP tonight"))
    return svg_document(WIDTH, HEIGHT, f"<defs>{defs}</defs>" + body + "".join(parts))


def crossed_blades(cx, cy):
    blade = "#e8eef4"
    return g(
        g(poly([(cx - 90, cy + 60), (cx - 84, cy + 66), (cx + 60, cy - 70), (cx + 52, cy - 76)], fill=blade,
               stroke=INK, stroke_width=2),
          rect(cx - 100, cy + 56, 26, 10, 3, fill=RED, stroke=INK, stroke_width=2, transform=f"rotate(-43 {cx - 87} {cy + 61})")),
        g(poly([(cx + 90, cy + 60), (cx + 84, cy + 66), (cx - 60, cy - 70), (cx - 52, cy - 76)], fill=blade,
               stroke=INK, stroke_width=2),
          rect(cx + 74, cy + 56, 26, 10, 3, fill=RED, stroke=INK, stroke_width=2, transform=f"rotate(43 {cx + 87} {cy + 61})")),
        circle(cx, cy - 4, 26, fill=GOLD, stroke=INK, stroke_width=2.5),
        circle(cx, cy - 4, 16, fill="none", stroke=GOLD_DARK, stroke_width=2))


def arena():
    defs, body = frame([(0, "#5a1e16"), (0.6, RED_DARK), (1, "#2a0e0a")])
    rays = "".join(path(f"M170,100 L{170 + 130 * dx},{100 + 78 * dy}", stroke=GOLD, stroke_width=10,
                        stroke_opacity=0.12)
                   for dx, dy in [(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1), (0.7, -0.7)])
    parts = [rays, crossed_blades(170, 100),
             headline("Arena Season Opens", "Climb the leagues and win rare gear")]
    return svg_document(WIDTH, HEIGHT, f"<defs>{defs}</defs>" + body + "".join(parts))


def treasure():
    defs, body = frame([(0, "#103828"), (0.6, JADE_DARK), (1, "#0a2218")])
    lid_defs, lid = linear([(0, WOOD_LIGHT), (1, WOOD)])
    defs += lid_defs
    chest = g(
        rect(95, 92, 150, 70, 8, fill=lid, stroke=INK, stroke_width=3),
        path("M95,96 Q170,30 245,96 Z", fill=lid, stroke=INK, stroke_width=3),
        rect(160, 86, 20, 80, 3, fill=GOLD, stroke=INK, stroke_width=2),
        rect(95, 112, 150, 12, 0, fill=GOLD, stroke=INK, stroke_width=2),
        rect(162, 112, 16, 20, 3, fill=GOLD_DARK, stroke=INK, stroke_width=2))
    gems = "".join(poly([(x, y - 12), (x + 10, y), (x, y + 12), (x - 10, y)], fill=c, stroke=INK, stroke_width=1.5)
                   for x, y, c in [(80, 60, JADE_LIGHT), (270, 56, GOLD_LIGHT), (292, 110, JADE), (60, 130, GOLD)])
    parts = [gems, chest, headline("Treasure Week", "Every box in the shop at a special price")]
    return svg_document(WIDTH, HEIGHT, f"<defs>{defs}</defs>" + body + "".join(parts))


BANNERS = {"festival": festival, "arena": arena, "treasure": treasure}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bake", required=True, help="the svgbake rasteriser")
    ap.add_argument("--work", default="build/screens")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    out = os.path.join(args.root, "assets", "news")
    os.makedirs(out, exist_ok=True)
    os.makedirs(os.path.join(args.work, "news"), exist_ok=True)
    for name, draw in BANNERS.items():
        svg = os.path.join(args.work, "news", name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(draw())
        png = os.path.join(out, name + ".png")
        subprocess.run([args.bake, svg, png], check=True)
        print(f"news_art: {os.path.relpath(png, args.root)}: {os.path.getsize(png) // 1024} KB")


if __name__ == "__main__":
    main()
