#!/usr/bin/env python3
"""Composes mock 960 x 640 screens from the committed atlas pages and XMLs (loading overlay,
message box over a dimmed backdrop, a panel full of icons and controls), so the pictures can be
judged where the game puts them. Review aid only: writes build/art/preview/*.png.

Usage: preview.py --bake path/to/svgbake --work build/art [--root repo]
"""
import argparse
import base64
import os
import subprocess
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))


class Pages:
    """Every sub-texture of the committed atlases, drawable by name from its page PNG."""

    def __init__(self, folder):
        self.rects, self.defs = {}, []
        for file in sorted(os.listdir(folder)):
            if not file.endswith(".xml"):
                continue
            stem = file[:-4]
            root = ET.parse(os.path.join(folder, file)).getroot()
            png = os.path.join(folder, stem + ".png")
            with open(png, "rb") as f:
                data = f.read()
            w, h = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
            self.defs.append(f'<image id="page_{stem}" width="{w}" height="{h}" '
                             f'xlink:href="data:image/png;base64,{base64.b64encode(data).decode()}"/>')
            for sub in root.iter("SubTexture"):
                self.rects[sub.get("name")] = (stem, int(sub.get("x")), int(sub.get("y")), int(sub.get("width")),
                                               int(sub.get("height")))
        for single in ("logo_en",):
            with open(os.path.join(folder, single + ".png"), "rb") as f:
                data = f.read()
            w, h = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
            self.defs.append(f'<image id="page_{single}" width="{w}" height="{h}" '
                             f'xlink:href="data:image/png;base64,{base64.b64encode(data).decode()}"/>')
            self.rects[single] = (single, 0, 0, w, h)

    def size(self, name):
        return self.rects[name][3:]

    def img(self, name, x, y, w=None, h=None, opacity=1.0, scale=1.0):
        stem, sx, sy, sw, sh = self.rects[name]
        w = (w or sw) * scale
        h = (h or sh) * scale
        return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{sx} {sy} {sw} {sh}" '
                f'preserveAspectRatio="none" opacity="{opacity}" overflow="hidden">'
                f'<use xlink:href="#page_{stem}"/></svg>')


def label(x, y, text, size=20, colour="#ffffff", anchor="middle", bold=True):
    y += size * 0.36  # y is the line's middle
    weight = ' font-weight="bold"' if bold else ""
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" fill="{colour}"{weight} '
            f'text-anchor="{anchor}">{text}</text>')


def document(pages, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="960" '
            f'height="640" viewBox="0 0 960 640"><defs>{"".join(pages.defs)}</defs>'
            f'<rect width="960" height="640" fill="#000"/>{body}</svg>\n')


def loading_screen(p):
    lw, lh = p.size("logo_en")
    cw, ch = p.size("loadingchar_00")
    body = [p.img("logo_en", (960 - lw) / 2, 50)]
    body.append(p.img("loadingchar_02", (960 - cw) / 2, 350))
    for i in range(8):
        body.append(p.img(f"loadingchar_{i:02d}", 20 + i * 115, 540, opacity=0.9))
    body.append(label(480, 465, "Loading... 40%", 24, bold=False))
    return document(p, "".join(body))


def button(p, texture, cx, bottom, text, scale=1.0):
    w, h = p.size(texture)
    x, y = cx - w * scale / 2, bottom - h * scale
    return p.img(texture, x, y, scale=scale) + label(cx, y + h * scale / 2 - 2, text)


def message_screen(p):
    body = [p.img("commonbg", 0, 0, 960, 640), p.img("blackbg", 0, 0, 960, 640, opacity=0.6)]
    bw, bh = p.size("confirm_box")
    bx, by = 480 - bw / 2, 320 - bh / 2
    body.append(p.img("confirm_box", bx, by))
    body.append(label(480, by + 95, "Spend 30 jade to refill", 24, bold=False))
    body.append(label(480, by + 128, "your stamina?", 24, bold=False))
    yw, _ = p.size("btn")
    body.append(button(p, "btn", 480 - 10 - yw / 2, by + bh - 15, "Yes"))
    body.append(button(p, "btn_red", 480 + 10 + yw / 2, by + bh - 15, "No"))
    cw, ch = p.size("btn_close")
    body.append(p.img("btn_close", bx + bw - cw - 4, by + 3))
    body.append(p.img("connecting_03", 960 - 10 - 48, 640 - 10 - 48))
    # A red notice line as the info box draws it.
    body.append(label(480, 150 + 40, "Not enough gold", 24, "#ff0000", bold=False))
    return document(p, "".join(body))


def icon(p, frame, art, x, y, text=None, colour="#ffffff", scale=1.0):
    parts = []
    if art:
        aw, ah = p.size(art)
        parts.append(p.img(art, x + ((83 - aw) / 2 - 1) * scale, y + (83 - ah) / 2 * scale, scale=scale))
    parts.append(p.img(frame, x, y, scale=scale))
    if text:
        parts.append(label(x + 41.5 * scale, y + 70 * scale, text, 18 * scale, colour))
    return "".join(parts)


def panel_screen(p):
    body = [p.img("commonbg", 0, 0, 960, 640), p.img("blackbg", 0, 0, 960, 640, opacity=0.6),
            p.img("panelbg", 14, 72)]
    body.append(label(480, 100, "Bag", 26))
    cw, _ = p.size("btn_close")
    body.append(p.img("btn_close", 14 + 932 - cw - 6, 78))
    row = [("iconborder", "icon_gold", "x 500", "#FFE111"), ("iconborder", "icon_jade", "x 30", "#5BFD5B"),
           ("itemicon_weapon_border", "icon_gear", None, None), ("itemicon_tama_border", "icon_tamagroup", None, None),
           ("guardian_border", "icon_guardian", None, None), ("iconborder", "icon_treasurebox", None, None),
           ("iconborder", "icon_energy2", None, None), ("itemicon_empty_border", None, None, None),
           ("iconborder", "itemicon_add_border", None, None)]
    for i, (frame, art, text, colour) in enumerate(row):
        body.append(icon(p, frame, art, 50 + i * 93, 140, text, colour))
    # The selection highlight lies under the third icon, centred on its frame.
    body.insert(5 + 2, p.img("lock_skill", 50 + 2 * 93 - 8, 140 - 8))
    row2 = ["skillicon_jutsu_border", "skillicon_wuju_border", "skillicon_hakuda_border", "skillicon_kado_border"]
    for i, frame in enumerate(row2):
        body.append(icon(p, frame, "icon_attribute%d" % (i + 1), 50 + i * 93, 240))
        body.append(label(50 + i * 93 + 41.5, 240 + 70, "Lv.3", 18))
    body.append(icon(p, "iconborder", "icon_material", 50 + 4 * 93, 240))
    body.append(p.img("dimicon", 50 + 4 * 93, 240, opacity=0.7))
    body.append(icon(p, "iconborder", "itemicon_disable_border", 50 + 5 * 93, 240))
    body.append(icon(p, "iconborder", "icon_fb", 50 + 6 * 93, 240))
    body.append(p.img("icon_arrow", 50 + 6 * 93 + 83 - 36, 240 + 83 - 44))
    for i, n in enumerate(("icon_rank_gold", "icon_rank_silver", "icon_rank_bronze", "icon_challenge")):
        body.append(p.img(n, 700 + (i % 2) * 80, 240 + (i // 2) * 70, scale=0.95))
    # Rows of a list on the large plate.
    for i, (name, lv) in enumerate((("Akari", 12), ("Renji", 9))):
        y = 350 + i * 80
        body.append(p.img("btn_large", 50, y))
        body.append(icon(p, "iconborder", "friendicon", 60, y + 6, scale=0.7))
        body.append(label(130, y + 24, name, 24, anchor="start"))
        body.append(label(130, y + 50, f"Lv.{lv}", 18, "#00FF00", anchor="start", bold=False))
        cw2, ch2 = p.size("circlebg")
        body.append(p.img("circlebg", 50 + 370 - 370 / 3, y - ch2 / 3))
        body.append(label(50 + 370 - 370 / 3 + cw2 / 2, y - ch2 / 3 + ch2 / 2, str(3 - i), 16))
    # Controls column.
    body.append(p.img("toggle_bg", 470, 360, scale=0.7))
    body.append(p.img("toggle_tick", 475, 365, scale=0.7))
    body.append(label(470 + 39 + 5, 360 + 20, "Music", 30, anchor="start", bold=False))
    for i, fill in enumerate(("xpbar", "speedbar", "powerbar")):
        y = 420 + i * 22
        body.append(p.img("blackbg", 470, y, 80, 10, opacity=0.4))
        body.append(p.img(fill, 470, y, 80 * (0.35 + 0.3 * i), 10))
    for i in range(3):
        body.append(p.img("star", 580 + i * 33, 420))
    body.append(button(p, "btn", 640, 560, "OK"))
    body.append(button(p, "btn", 800, 560, "Jade" + "&#160;" * 5, scale=1.0))
    body.append(p.img("icon_jade", 815, 513, scale=0.8 * 0.5))
    body.append(p.img("grid", 470, 500))
    body.append(p.img("tab_01", 960 - 15 - 40, 640 - 15 - 40))
    return document(p, "".join(body))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bake", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = parser.parse_args()
    pages = Pages(os.path.join(args.root, "assets", "textures", "common"))
    out = os.path.join(args.work, "preview")
    os.makedirs(out, exist_ok=True)
    for name, make in (("loading", loading_screen), ("message", message_screen), ("panel", panel_screen)):
        svg = os.path.join(out, name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(make(pages))
        subprocess.run([args.bake, svg, os.path.join(out, name + ".png")], check=True)
        print(f"preview: {os.path.join(out, name + '.png')}")


if __name__ == "__main__":
    main()
