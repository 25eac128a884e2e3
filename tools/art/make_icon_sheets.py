#!/usr/bin/env python3
"""Draws the icon sheets of every record the shipped data sets name and packs them as the game
loads them: assets/textures/icons/<sheet>.png + .xml (the .atf is made from the PNG by
tools/make_atf.py), 190 icons a sheet, sheet k holding icons (k - 1) * 190 + 1 to k * 190.
Writes the sheets' texture tables into docs/textures.md and a contact sheet per sheet under
build/art/contact/ for review.

Usage: make_icon_sheets.py --bake path/to/svgbake --work build/art [--root repo] [--preview]
       (--preview draws the contact sheets only and leaves assets/ and docs/ alone)
"""
import argparse
import base64
import json
import xml.etree.ElementTree as ET
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import atlas  # noqa: E402
import clothing_icons  # noqa: E402
import head_icons  # noqa: E402
import item_icons  # noqa: E402
import skill_icons  # noqa: E402
import spirit_icons  # noqa: E402
import weapon_icons  # noqa: E402

PER_SHEET = 190
# Type code, sheet name stem, the prefix the icon numbers follow, and the drawing.
FAMILIES = [
    (13, "weapon", "weapon", weapon_icons.weapon_icon),
    (14, "clothing", "clothing", clothing_icons.clothing_icon),
    (15, "head", "head", head_icons.head_icon),
    (20, "guardian", "g", spirit_icons.guardian_icon),
    (21, "skill", "skillicon", skill_icons.skill_icon),
]
TAMA_TYPE, TAMA_SHEET = 17, "tama1"
DOC_BEGIN = "<!-- icon sheets: written by tools/art/make_icon_sheets.py -->"
DOC_END = "<!-- end of icon sheets -->"


def records(root):
    data = os.path.join(root, "server", "data")
    out = []
    for file, key in (("items.json", "items"), ("guardians.json", "guardians"), ("skills.json", "skills")):
        with open(os.path.join(data, file), encoding="utf-8") as f:
            out += json.load(f)[key]
    return out


def sheet_number(icon, prefix):
    rest = icon.replace(prefix, "", 1)
    n = int(rest) if re.fullmatch(r"-?\d+", rest) else 0
    return math.ceil(n / PER_SHEET)


def sheets(all_records):
    """{sheet name: [record, ...]} of every record that shows an icon from a sheet."""
    out = {}
    for record in all_records:
        kind = record["id"] // 100000
        if kind == TAMA_TYPE:
            out.setdefault(TAMA_SHEET, []).append(record)
            continue
        for code, stem, prefix, _ in FAMILIES:
            if kind == code:
                out.setdefault(f"{stem}{sheet_number(record['icon'], prefix)}", []).append(record)
    return out


def drawing_of(sheet):
    if sheet == TAMA_SHEET:
        return spirit_icons.tama_icon
    for _, stem, _, draw in FAMILIES:
        if re.fullmatch(stem + r"\d+", sheet):
            return draw
    raise ValueError(sheet)


def bake(tool, svg_path, png_path, atlas_xml=None):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run([tool, svg_path, png_path] + ([atlas_xml] if atlas_xml else []), check=True)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def make_sheet(args, sheet, sprites):
    work = args.work
    width, height, positions = atlas.pack(sprites)
    page = os.path.join(work, "pages", "icons", sheet + ".svg")
    write(page, atlas.page_svg(width, height, sprites, positions))
    if args.preview:
        png_path = os.path.join(work, "icons", sheet + ".png")
        xml_path = os.path.join(work, "icons", sheet + ".xml")
    else:
        out = os.path.join(args.root, "assets", "textures", "icons")
        png_path, xml_path = os.path.join(out, sheet + ".png"), os.path.join(out, sheet + ".xml")
    write(xml_path, atlas.atlas_xml(sheet + ".atf", sprites, positions))
    bake(args.bake, page, png_path, xml_path)
    with open(png_path, "rb") as f:
        sheet_svg = atlas.contact_sheet(f"icons/{sheet}", f.read(), width, height, sprites, positions, scale=2)
    contact = os.path.join(work, "contact", "icons-" + sheet + ".svg")
    write(contact, sheet_svg)
    bake(args.bake, contact, contact[:-4] + ".png")
    print(f"make_icon_sheets: {sheet}: {len(sprites)} icons on a {width} x {height} page")
    return png_path


def doc_block(sheet_sprites, items):
    lines = [DOC_BEGIN, "", "## Item icons (`icongroup`)", "",
             "The icons of items (type 18), scrolls (19) and guardian food (23): each record's `icon` names one.",
             "", "| Texture | Atlas | Size | Looks like | Asked for by |", "|---|---|---|---|---|"]
    for s in sorted(items, key=lambda s: s.name):
        owner, looks = s.description.split(": ", 1)
        lines.append(f"| `{s.name}` | icongroup | {s.width} x {s.height} | {looks} | {owner} |")
    lines += ["", "## Icon sheets (`assets/textures/icons/`)", "",
              "One atlas per sheet (`<sheet>.atf` + `.xml`, the `.png` is its source), loaded as the asset",
              "group \"icons/\" + sheet. Sheet k of a family holds the icons numbered (k - 1) x 190 + 1 to",
              "k x 190 (weapon, clothing and head gear by their own prefix, guardians by \"g\", skills by",
              "\"skillicon\"); every tama is on `tama1`. Icons are 64 x 64.", ""]
    for sheet in sorted(sheet_sprites, key=lambda n: (re.sub(r"\d+$", "", n), int(re.sub(r"^\D+", "", n)))):
        lines += [f"### `icons/{sheet}`", "", "| Texture | Atlas | Size | Looks like | Asked for by |",
                  "|---|---|---|---|---|"]
        for s in sorted(sheet_sprites[sheet], key=lambda s: (re.sub(r"\d+$", "", s.name),
                                                             int(re.sub(r"^\D+", "", s.name) or 0))):
            owner, looks = s.description.split(": ", 1)
            lines.append(f"| `{s.name}` | icons/{sheet} | {s.width} x {s.height} | {looks} | {owner} |")
        lines.append("")
    lines.append(DOC_END)
    return "\n".join(lines)


FRAMES = {13: "itemicon_weapon_border", 14: "itemicon_clothing_border", 15: "itemicon_hair_border",
          17: "itemicon_tama_border", 20: "guardian_border"}
SKILL_FRAMES = {1: "skillicon_jutsu_border", 2: "skillicon_wuju_border", 3: "skillicon_hakuda_border",
                4: "skillicon_kado_border"}


def _page(png, xml):
    with open(png, "rb") as f:
        data = f.read()
    w, h = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
    rects = {s.get("name"): tuple(int(s.get(k)) for k in ("x", "y", "width", "height"))
             for s in ET.parse(xml).getroot().iter("SubTexture")}
    return base64.b64encode(data).decode("ascii"), w, h, rects


def framed_sheet(args, all_records, sheet_files):
    """Every record's icon in its frame at the size the game shows it (83 x 83), and beside it at
    0.6, so that the icons can be judged where they are seen."""
    common = os.path.join(args.root, "assets", "textures", "common")
    pages = {"icongroup": _page(os.path.join(common, "icongroup.png"), os.path.join(common, "icongroup.xml"))}
    for sheet, (png, xml) in sheet_files.items():
        pages[sheet] = _page(png, xml)
    defs = "".join(f'<image id="p_{k}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{b}"/>'
                   for k, (b, w, h, _) in pages.items())

    def img(page, name, x, y, scale=1.0):
        _, _, _, rects = pages[page]
        sx, sy, sw, sh = rects[name]
        return (f'<svg x="{x}" y="{y}" width="{sw * scale}" height="{sh * scale}" viewBox="{sx} {sy} {sw} {sh}">'
                f'<use xlink:href="#p_{page}"/></svg>')

    cells, x, y = [], 10, 40
    per_row, cell_w, cell_h = 12, 140, 100
    shown = [r for r in all_records if r["id"] // 100000 in (13, 14, 15, 17, 18, 19, 20, 21, 23)]
    for i, record in enumerate(shown):
        kind = record["id"] // 100000
        frame = SKILL_FRAMES.get(int(record.get("type", 0)), "iconborder") if kind == 21 else \
            FRAMES.get(kind, "iconborder")
        sheet = next((s for s, members in sheets([record]).items()), None)
        page, icon = (sheet, record["icon"]) if sheet else ("icongroup", record["icon"])
        cx, cy = x + (i % per_row) * cell_w, y + (i // per_row) * cell_h
        for scale, ox in ((1.0, 0), (0.6, 88)):
            cells.append(f'<g transform="translate({cx + ox},{cy}) scale({scale})">'
                         + img(page, icon, 8.5, 9.5) + img("icongroup", frame, 0, 0) + "</g>")
    rows = (len(shown) + per_row - 1) // per_row
    width, height = 20 + per_row * cell_w, 50 + rows * cell_h
    body = (f'<rect width="{width}" height="{height}" fill="#3a281c"/>'
            f'<text x="10" y="26" font-family="DejaVu Sans" font-size="18" fill="#ffffff" font-weight="bold">'
            f'every record in its frame, at 83 x 83 and at 0.6 ({len(shown)} records)</text>' + "".join(cells))
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" '
           f'height="{height}"><defs>{defs}</defs>{body}</svg>\n')
    out = os.path.join(args.work, "contact", "icons-framed.svg")
    write(out, doc)
    bake(args.bake, out, out[:-4] + ".png")
    print(f"make_icon_sheets: {out[:-4]}.png")


def update_doc(root, block):
    path = os.path.join(root, "docs", "textures.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if DOC_BEGIN in text:
        start, end = text.index(DOC_BEGIN), text.index(DOC_END) + len(DOC_END)
        text = text[:start] + block + text[end:]
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bake", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    parser.add_argument("--preview", action="store_true")
    parser.add_argument("--only", help="draw only this sheet (with --preview)")
    args = parser.parse_args()
    all_records = records(args.root)
    sheet_sprites, sheet_files = {}, {}
    for sheet, members in sorted(sheets(all_records).items()):
        if args.only and sheet != args.only:
            continue
        draw = drawing_of(sheet)
        sprites = [draw(r) for r in members]
        sheet_sprites[sheet] = sprites
        png = make_sheet(args, sheet, sprites)
        sheet_files[sheet] = (png, png[:-4] + ".xml")
    if not args.only:
        framed_sheet(args, all_records, sheet_files)
    if not args.preview:
        update_doc(args.root, doc_block(sheet_sprites, item_icons.sprites()))


if __name__ == "__main__":
    main()
