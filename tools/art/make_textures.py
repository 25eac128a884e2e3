#!/usr/bin/env python3
"""Draws the packaged textures of the start-up and common screens and packs them into atlases.

Writes, under assets/textures/: common/{icongroup,common,bg,connecting,tab,loading}.png + .xml,
common/logo_en.png, landing/inputtextbg.png, ads/banner.png and the help pages under help/. Under the work folder it leaves each sprite's
SVG, each page's SVG and a contact sheet per atlas (contact/<atlas>.png) for review.

Usage: make_textures.py --bake path/to/svgbake --work build/art [--root repo]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import animations  # noqa: E402
import atlas  # noqa: E402
import backgrounds  # noqa: E402
import controls  # noqa: E402
import icons  # noqa: E402
import help_pages  # noqa: E402
import logo  # noqa: E402
import ads  # noqa: E402
from svg import svg_document  # noqa: E402

# Atlas name, the image path its XML names, and its sprites. The five common atlases name the
# ".atf" container the game loads; the loading animation is packaged as a plain PNG.
ATLASES = [
    ("icongroup", "icongroup.atf", icons.sprites),
    ("common", "common.atf", controls.sprites),
    ("bg", "bg.atf", backgrounds.sprites),
    ("connecting", "connecting.atf", animations.connecting_sprites),
    ("tab", "tab.atf", animations.tab_sprites),
    ("loading", "loading.png", animations.loading_sprites),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def bake(tool, svg_path, png_path, atlas_xml=None):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    args = [tool, svg_path, png_path] + ([atlas_xml] if atlas_xml else [])
    subprocess.run(args, check=True)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def make_atlas(tool, root, work, name, image_path, sprites):
    out_dir = os.path.join(root, "assets", "textures", "common")
    for s in sprites:
        write(os.path.join(work, "svg", name, s.name + ".svg"), s.document())
    width, height, positions = atlas.pack(sprites)
    page = os.path.join(work, "pages", name + ".svg")
    write(page, atlas.page_svg(width, height, sprites, positions))
    xml_path = os.path.join(out_dir, name + ".xml")
    write(xml_path, atlas.atlas_xml(image_path, sprites, positions))
    png_path = os.path.join(out_dir, name + ".png")
    bake(tool, page, png_path, xml_path)
    with open(png_path, "rb") as f:
        scale = 1 if max(s.width for s in sprites) > 400 else 2
        sheet = atlas.contact_sheet(name, f.read(), width, height, sprites, positions, scale=scale)
    sheet_svg = os.path.join(work, "contact", name + ".svg")
    write(sheet_svg, sheet)
    bake(tool, sheet_svg, os.path.join(work, "contact", name + ".png"))
    print(f"make_textures: {name}: {len(sprites)} textures on a {width} x {height} page")


def make_single(tool, work, svg_text, png_path, stem):
    svg_path = os.path.join(work, "single", stem + ".svg")
    write(svg_path, svg_text)
    bake(tool, svg_path, png_path)
    w, h = png_size(png_path)
    print(f"make_textures: {os.path.relpath(png_path)}: {w} x {h}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bake", required=True, help="the svgbake rasteriser")
    parser.add_argument("--work", required=True, help="folder for intermediate SVGs and contact sheets")
    parser.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = parser.parse_args()
    for name, image_path, make in ATLASES:
        make_atlas(args.bake, args.root, args.work, name, image_path, make())
    textures = os.path.join(args.root, "assets", "textures")
    make_single(args.bake, args.work, logo.logo("en"), os.path.join(textures, "common", "logo_en.png"), "logo_en")
    field = backgrounds.inputtextbg()
    make_single(args.bake, args.work, svg_document(field.width, field.height, field.inner()),
                os.path.join(textures, "landing", "inputtextbg.png"), "inputtextbg")
    make_single(args.bake, args.work, ads.banner(), os.path.join(textures, "ads", "banner.png"), "banner")
    make_single(args.bake, args.work, help_pages.merge_account(),
                os.path.join(textures, "help", "merge_account.png"), "help_merge_account")


if __name__ == "__main__":
    main()
