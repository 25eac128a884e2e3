#!/usr/bin/env python3
"""Draws the village hub's pictures: the village at dusk (assets/textures/background/village.png +
.xml, one texture "village") and the two free chests (assets/textures/village/menubtn.png + .xml,
"btn_ordinary" and "btn_premium"). Under the work folder it leaves the pages' SVGs, a contact
sheet of each atlas and build/art/contact/village-scene.png: the picture with the signs of
assets/swf/Village.svg and the chests where the game puts them, to look the hub over as a whole.

Usage: make_village_art.py --bake path/to/svgbake --work build/art [--root repo]
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import atlas  # noqa: E402
import village_chests  # noqa: E402
import village_picture  # noqa: E402
from svg import svg_document  # noqa: E402
from village_layout import CHESTS  # noqa: E402

# Atlas, its folder under assets/textures/, and its sprites.
ATLASES = [
    ("village", "background", lambda: [village_picture.picture()]),
    ("menubtn", "village", village_chests.sprites),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def bake(tool, svg_path, png_path, atlas_xml=None):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run([tool, svg_path, png_path] + ([atlas_xml] if atlas_xml else []), check=True)


def make_atlas(tool, root, work, name, folder, sprites):
    out = os.path.join(root, "assets", "textures", folder)
    width, height, positions = atlas.pack(sprites)
    page = os.path.join(work, "pages", name + ".svg")
    write(page, atlas.page_svg(width, height, sprites, positions))
    xml_path = os.path.join(out, name + ".xml")
    write(xml_path, atlas.atlas_xml(name + ".png", sprites, positions))
    png_path = os.path.join(out, name + ".png")
    bake(tool, page, png_path, xml_path)
    with open(png_path, "rb") as f:
        sheet = atlas.contact_sheet(name, f.read(), width, height, sprites, positions)
    sheet_svg = os.path.join(work, "contact", name + ".svg")
    write(sheet_svg, sheet)
    bake(tool, sheet_svg, os.path.join(work, "contact", name + ".png"))
    print(f"make_village_art: {os.path.relpath(png_path, root)}: {len(sprites)} textures on a {width} x {height} page")


def scene_preview(tool, root, work):
    """The picture, the signs of the packaged symbol and the chests, as the village shows them."""
    with open(os.path.join(root, "assets", "swf", "Village.svg"), encoding="utf-8") as f:
        movie = f.read()
    defs = re.search(r"<defs>(.*?)</defs>", movie, re.S)
    signs = re.search(r'<g id="VillageScene">(.*)</g>\s*</svg>', movie, re.S).group(1)
    parts = [village_picture.picture().inner()]
    if defs:
        parts.append(f"<defs>{defs.group(1)}</defs>")
    parts.append(signs)
    for (x, y), chest in zip(CHESTS, village_chests.sprites()):
        parts.append(f'<svg x="{x}" y="{y}" width="{chest.width}" height="{chest.height}">{chest.inner()}</svg>')
    doc = svg_document(960, 640, "".join(parts)).replace("<svg ", '<svg xmlns:tm="urn:tessaroc:movie" ', 1)
    path = os.path.join(work, "contact", "village-scene.svg")
    write(path, doc)
    bake(tool, path, os.path.join(work, "contact", "village-scene.png"))
    print(f"make_village_art: {os.path.join(work, 'contact', 'village-scene.png')}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bake", required=True, help="the svgbake rasteriser")
    parser.add_argument("--work", required=True, help="folder for intermediate SVGs and contact sheets")
    parser.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = parser.parse_args()
    for name, folder, make in ATLASES:
        make_atlas(args.bake, args.root, args.work, name, folder, make())
    scene_preview(args.bake, args.root, args.work)


if __name__ == "__main__":
    main()
