#!/usr/bin/env python3
"""Draws the profile picture the local server's social graph gives every user who has none of
their own (server/data/picture.png): a hooded ninja's face on a cool disc, 50 x 50 like a social
network's square picture.

Usage: avatar_art.py --bake path/to/svgbake [--work build/screens] [--root repo]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from svg import (circle, ellipse, linear, path, radial, rect, svg_document, GOLD, GOLD_DARK, INDIGO,  # noqa: E402
                 INDIGO_DARK, INK, SKIN, SKIN_DARK, SKY, SKY_DARK, WHITE)

SIZE = 50


def avatar():
    sky_defs, sky = radial([(0, SKY), (0.7, SKY_DARK), (1, INDIGO_DARK)], cx=0.35, cy=0.3, r=0.8)
    hood_defs, hood = linear([(0, INDIGO), (1, INDIGO_DARK)])
    body = (
        f"<defs>{sky_defs}{hood_defs}</defs>"
        + rect(0, 0, SIZE, SIZE, 0, fill=sky)
        # Shoulders, then the hood around a band of face with the eyes.
        + path("M4,50 Q6,38 25,36 Q44,38 46,50 Z", fill=hood, stroke=INK, stroke_width=1.8)
        + ellipse(25, 24, 15, 16, fill=hood, stroke=INK, stroke_width=1.8)
        + path("M13,21 Q25,15 37,21 L37,29 Q25,33 13,29 Z", fill=SKIN, stroke=INK, stroke_width=1.5)
        + path("M13,27 Q25,31 37,27 L37,29 Q25,33 13,29 Z", fill=SKIN_DARK, opacity=0.6)
        + ellipse(20, 24.5, 2.2, 2.6, fill=INK)
        + ellipse(30, 24.5, 2.2, 2.6, fill=INK)
        + circle(20.8, 23.6, 0.8, fill=WHITE)
        + circle(30.8, 23.6, 0.8, fill=WHITE)
        # The gold headband across the brow, its knot tails at the side.
        + path("M11,18 Q25,11 39,18 L39,21 Q25,14 11,21 Z", fill=GOLD, stroke=INK, stroke_width=1.2)
        + path("M39,19 L46,16 L44,21 Z", fill=GOLD_DARK, stroke=INK, stroke_width=1)
        # One light from the top left.
        + path("M15,13 Q21,9 27,9", fill="none", stroke=WHITE, stroke_width=1.5, stroke_opacity=0.35,
               stroke_linecap="round")
    )
    return svg_document(SIZE, SIZE, body)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bake", required=True, help="the svgbake rasteriser")
    ap.add_argument("--work", default="build/screens")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    svg = os.path.join(args.work, "picture.svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write(avatar())
    png = os.path.join(args.root, "server", "data", "picture.png")
    subprocess.run([args.bake, svg, png], check=True)
    print(f"avatar_art: {os.path.relpath(png, args.root)}: {os.path.getsize(png)} bytes")


if __name__ == "__main__":
    main()
