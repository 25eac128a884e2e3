#!/usr/bin/env python3
"""Draws the pictures of the result screen, the cut scene and the prize reveal and writes them under
assets/textures/: battle/resultscreen.{png,xml,atf} (result_art.py), cutscene/cs1/shot1.jpg to
shot5.jpg (story.py), draw/draw.{png,xml} and draw/starani.{png,xml} (draw_art.py). Leaves each
picture's SVG and a contact sheet per atlas under the work folder.

Usage: make_screen_art.py --bake path/to/svgbake --work build/screens [--root repo]
       make_screen_art.py --doc      print the texture rows of docs/textures.md
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "art"))
sys.path.insert(0, os.path.join(HERE, "..", "battle"))

import atlas  # noqa: E402
import draw_art  # noqa: E402
import result_art  # noqa: E402
import story  # noqa: E402

# Atlas key (as docs/textures.md names it), folder under assets/textures, the image path its XML
# names, and its sprites.
ATLASES = [
    ("battle/resultscreen", "battle", "resultscreen.atf", result_art.sprites),
    ("draw/draw", "draw", "draw.png", draw_art.sprites),
    ("draw/starani", "draw", "starani.png", draw_art.star_frames),
]
SHOT_FOLDER = "cutscene/cs1"
JPEG_QUALITY = "88"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def make_atlas(args, key, folder, image_path, sprites):
    stem = key.split("/")[-1]
    out = os.path.join(args.root, "assets", "textures", folder)
    for s in sprites:
        write(os.path.join(args.work, "svg", key, s.name + ".svg"), s.document())
    width, height, positions = atlas.pack(sprites)
    page = os.path.join(args.work, "pages", stem + ".svg")
    write(page, atlas.page_svg(width, height, sprites, positions))
    xml = os.path.join(out, stem + ".xml")
    write(xml, atlas.atlas_xml(image_path, sprites, positions))
    png = os.path.join(out, stem + ".png")
    os.makedirs(out, exist_ok=True)
    subprocess.run([args.bake, page, png, xml], check=True)
    if image_path.endswith(".atf"):
        subprocess.run([sys.executable, os.path.join(args.root, "tools", "make_atf.py"), png, png[:-4] + ".atf"],
                       check=True, stdout=subprocess.DEVNULL)
    with open(png, "rb") as f:
        sheet = atlas.contact_sheet(key, f.read(), width, height, sprites, positions,
                                    scale=1 if max(s.width for s in sprites) > 200 else 2)
    sheet_svg = os.path.join(args.work, "contact", stem + ".svg")
    write(sheet_svg, sheet)
    subprocess.run([args.bake, sheet_svg, sheet_svg[:-4] + ".png"], check=True)
    print(f"make_screen_art: {key}: {len(sprites)} textures on a {width} x {height} page")


def make_shots(args):
    out = os.path.join(args.root, "assets", "textures", SHOT_FOLDER)
    os.makedirs(out, exist_ok=True)
    for n in story.SHOTS:
        svg = os.path.join(args.work, "shots", f"shot{n}.svg")
        write(svg, story.document(n))
        jpg = os.path.join(out, f"shot{n}.jpg")
        subprocess.run([args.bake, svg, jpg, JPEG_QUALITY], check=True)
        print(f"make_screen_art: {os.path.relpath(jpg, args.root)}: {os.path.getsize(jpg) // 1024} KB")


def doc_rows():
    lines = []
    for key, _folder, _image, make in ATLASES:
        for s in make():
            lines.append(f"| `{s.name}` | {key} | {s.width} x {s.height} | {s.description} |")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bake", help="the svgbake rasteriser")
    ap.add_argument("--work", default="build/screens")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--doc", action="store_true")
    args = ap.parse_args()
    if args.doc:
        print(doc_rows())
        return
    for key, folder, image_path, make in ATLASES:
        make_atlas(args, key, folder, image_path, make())
    make_shots(args)


if __name__ == "__main__":
    main()
