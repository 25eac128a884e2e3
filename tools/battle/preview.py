#!/usr/bin/env python3
"""Review sheets of the battle pictures where the game shows them: mock battle screens (a
background, the field cells, dressed ninja figures at the game's scale, guardians and enemies,
the acting-unit ring, the target marker, a trap and skill effects at their hit frames) and a
line-up of every figure beside a ninja. Composed from the committed files; review aid only:
writes build/battle/preview/*.png.

Usage: preview.py --bake path/to/svgbake --shots path/to/preview_movies [--work build/battle] [--root repo]
"""
import argparse
import base64
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from svg import el, fmt, g, svg_document  # noqa: E402

FIELD_X, FIELD_Y, CELL_W, CELL_H = 30, 90, 100, 90


def uri(path):
    kind = "jpeg" if path.endswith(".jpg") else "png"
    with open(path, "rb") as f:
        return f"data:image/{kind};base64," + base64.b64encode(f.read()).decode("ascii")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


class Scene:
    """An SVG being composed: pictures are embedded once and drawn by reference."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.defs, self.parts, self.ids = [], [], {}

    def image_id(self, path):
        if path not in self.ids:
            pid = f"im{len(self.ids)}"
            self.ids[path] = pid
            w, h = png_size(path) if path.endswith(".png") else (960, 640)
            self.defs.append(f'<image id="{pid}" width="{w}" height="{h}" xlink:href="{uri(path)}"/>')
        return self.ids[path]

    def add(self, *markup):
        self.parts.extend(markup)

    def picture(self, path, x, y, scale=1.0, flip=False, opacity=1.0):
        """A whole picture with its top-left corner at (x, y)."""
        pid = self.image_id(path)
        w = png_size(path)[0] if path.endswith(".png") else 960
        t = f"translate({fmt(x)} {fmt(y)}) scale({fmt(scale)})"
        if flip:
            t += f" translate({w} 0) scale(-1 1)"
        self.add(g(f'<use xlink:href="#{pid}"/>', transform=t, opacity=fmt(opacity) if opacity < 1 else None))

    def anchored(self, path, x, y, scale=1.0, flip=False, opacity=1.0):
        """A still picture whose bottom centre stands on (x, y)."""
        w, h = png_size(path)
        self.picture(path, x - w * scale / 2, y - h * scale, scale, flip, opacity)

    def document(self):
        return svg_document(self.w, self.h, el("defs", "".join(self.defs)) + "".join(self.parts))


class Atlas:
    """A committed atlas: its page and its frames with their boxes."""

    def __init__(self, xml_path):
        root = ET.parse(xml_path).getroot()
        folder = os.path.dirname(xml_path)
        self.page = os.path.join(folder, os.path.splitext(root.get("imagePath"))[0] + ".png")
        self.frames = {}
        for sub in root.iter("SubTexture"):
            box = (int(sub.get("frameX", 0)), int(sub.get("frameY", 0)),
                   int(sub.get("frameWidth", sub.get("width"))), int(sub.get("frameHeight", sub.get("height"))))
            self.frames[sub.get("name")] = (int(sub.get("x")), int(sub.get("y")), int(sub.get("width")),
                                            int(sub.get("height"))) + box

    def names(self, prefix=""):
        return sorted(n for n in self.frames if n.startswith(prefix))

    def size(self, name):
        return self.frames[name][6:8]

    def draw(self, scene, name, x, y, anchor="bottom", scale=1.0, flip=False, opacity=1.0, stretch=None):
        """Draws a frame with its box's bottom centre (or top-left, or centre) at (x, y)."""
        sx, sy, w, h, fx_, fy, bw, bh = self.frames[name]
        pid = scene.image_id(self.page)
        kx = (stretch[0] / bw) if stretch else scale
        ky = (stretch[1] / bh) if stretch else scale
        ox = {"bottom": -bw / 2, "topleft": 0, "centre": -bw / 2}[anchor]
        oy = {"bottom": -bh, "topleft": 0, "centre": -bh / 2}[anchor]
        inner = (f'<svg x="{-fx_}" y="{-fy}" width="{w}" height="{h}" viewBox="{sx} {sy} {w} {h}" '
                 f'overflow="hidden"><use xlink:href="#{pid}"/></svg>')
        t = f"translate({fmt(x)} {fmt(y)}) scale({fmt(kx * (-1 if flip else 1))} {fmt(ky)}) translate({fmt(ox)} {fmt(oy)})"
        scene.add(g(inner, transform=t, opacity=fmt(opacity) if opacity < 1 else None))


class Reviewer:
    def __init__(self, root, bake, shots_tool, work):
        self.root, self.bake, self.shots_tool, self.work = root, bake, shots_tool, work
        self.tex = os.path.join(root, "assets", "textures")
        self.out = os.path.join(work, "preview")
        os.makedirs(os.path.join(self.out, "shots"), exist_ok=True)
        self.common = Atlas(os.path.join(self.tex, "common", "common.xml"))
        self.pending = []

    def atlas(self, *parts):
        return Atlas(os.path.join(self.tex, *parts) + ".xml")

    def human(self, action, frame, head, clothing, weapon, scale):
        """The path of a shot of a dressed figure (drawn in one batch by shoot())."""
        name = f"{action}_{frame}_{head}_{clothing}_{weapon}_{scale}.png"
        path = os.path.join(self.out, "shots", name)
        self.pending.append(f"{path} {action} {frame} {head} {clothing} {weapon} {scale}")
        return path

    def shoot(self):
        if not self.pending:
            return
        listing = os.path.join(self.out, "shots", "list.txt")
        with open(listing, "w") as f:
            f.write("\n".join(self.pending) + "\n")
        subprocess.run([self.shots_tool, "--shots", self.root, listing], check=True, stdout=subprocess.DEVNULL)
        self.pending = []

    @staticmethod
    def put_human(scene, path, x, y, scale, flip=False):
        w, h = png_size(path)
        scene.picture(path, x - w / 2, y - h + 12 * scale, 1.0, flip)

    def save(self, scene, name):
        svg = os.path.join(self.out, name + ".svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(scene.document())
        png = os.path.join(self.out, name + ".png")
        subprocess.run([self.bake, svg, png], check=True)
        print(f"preview: {os.path.relpath(png, self.root)}")

    @staticmethod
    def anchor(cx, cy):
        return FIELD_X + cx * CELL_W + 50, FIELD_Y + cy * CELL_H + 80

    def field(self, scene, bg, lit=()):
        scene.picture(os.path.join(self.tex, "battle", f"bg{bg}.jpg"), 0, 0)
        for y in range(5):
            for x in range(9):
                self.common.draw(scene, "grid", FIELD_X + x * CELL_W, FIELD_Y + y * CELL_H, "topleft",
                                 opacity=1.0 if (x, y) in lit else 0.1, stretch=(100, 90))

    def target_marker(self):
        """The target marker symbol of the interface movie, drawn alone as a picture."""
        sys.path.insert(0, os.path.join(HERE, "..", "movies"))
        import movie as mv
        import ui
        m = mv.Movie("marker")
        ui.target_icon(m)
        body = m.symbols[0][1]
        doc = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
               'xmlns:tm="urn:tessaroc:movie" width="69" height="69">' + "".join(m.defs) + body + "</svg>")
        svg = os.path.join(self.out, "targeticon.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(doc)
        png = os.path.join(self.out, "targeticon.png")
        subprocess.run([self.bake, svg, png], check=True)
        return png

    def battle(self, name, bg, allies, enemies, effects, trap=None, active=None, target=None, cutin=None):
        """A mock battle screen. allies/enemies: (cell, kind, spec); kind "human" (head, clothing,
        weapon, action, frame, scale) or "figure" (folder, action, frame); effects: (cell, name, frame)."""
        shots = {}
        for cell, kind, spec in allies + enemies:
            if kind == "human":
                head, clothing, weapon, action, frame, scale = spec
                shots[cell] = self.human(action, frame, head, clothing, weapon, scale)
        self.shoot()
        scene = Scene(960, 640)
        lit = {(x, y) for x in range(3, 6) for y in range(1, 4)}
        self.field(scene, bg, lit)
        if trap:
            cell, trap_name, frame = trap
            self.atlas("traps", trap_name).draw(scene, f"{trap_name}_{frame:02d}", *self.anchor(*cell))
        if active:
            ring = self.atlas("battle", "activechar")
            x, y = self.anchor(*active)
            first = ring.names("activechar")[0]
            w, h = ring.size(first)
            ring.draw(scene, first, x, y + h / 2 + 5 - h / 2, "centre")
        for side, units in ((False, allies), (True, enemies)):
            for cell, kind, spec in units:
                x, y = self.anchor(*cell)
                if kind == "human":
                    self.put_human(scene, shots[cell], x, y, spec[5], flip=side)
                else:
                    folder, action, frame = spec
                    a = self.atlas("guardians", folder, action)
                    a.draw(scene, a.names(action)[frame], x, y, flip=side)
        if target:
            marker = self.target_marker()
            x, y = self.anchor(*target)
            w, h = png_size(marker)
            scene.picture(marker, x - w / 2, y - h, 1.0)
        for cell, effect, frame in effects:
            a = self.atlas("effects", effect)
            a.draw(scene, f"{effect}_{frame:02d}", *self.anchor(*cell))
        if cutin:
            kind, frame = cutin
            a = self.atlas("cutin", kind)
            scene.add(el("rect", width=960, height=640, fill="#000000", opacity="0.6"))
            a.draw(scene, f"{kind}_{frame:02d}", FIELD_X, FIELD_Y, "topleft")
        self.save(scene, name)

    def lineup(self, folders):
        """Every figure's rest and strike frames beside a ninja at the game's scale, on a field."""
        ninja = self.human("Standby", 6, 10001, 10001, 10001, 0.5)
        boss = self.human("Standby", 6, 10066, 10095, 10052, 0.8)
        self.shoot()
        per_row = 6
        cell_w, cell_h = 200, 290
        rows = (len(folders) + per_row - 1) // per_row
        scene = Scene(per_row * cell_w + 300, rows * cell_h)
        scene.picture(os.path.join(self.tex, "battle", "bg1.jpg"), 0, 0, max(scene.w / 960, scene.h / 640))
        for i, folder in enumerate(folders):
            x0 = (i % per_row) * cell_w
            y0 = (i // per_row) * cell_h
            stand = self.atlas("guardians", folder, "Standby")
            strike = self.atlas("guardians", folder, "Attack_1")
            stand.draw(scene, stand.names("Standby")[-1], x0 + cell_w / 2 - 40, y0 + 140)
            strike.draw(scene, strike.names("Attack_1")[4], x0 + cell_w / 2 + 40, y0 + 270)
            scene.add(el("text", folder, x=x0 + 8, y=y0 + 20, font_size=16, fill="#ffffff", font_family="DejaVu Sans",
                         font_weight="bold", stroke="#000000", stroke_width=0.6))
        self.put_human(scene, ninja, per_row * cell_w + 80, 250, 0.5)
        self.put_human(scene, boss, per_row * cell_w + 210, 250, 0.8)
        self.save(scene, "lineup")

    def gear_gallery(self, name, dressings, scale=0.8):
        """Dressed figures (head, clothing, weapon) in the strike frame of several actions."""
        shots = [("StaticBone", 1), ("Standby", 6), ("Attack_1", 5), ("Attack_3", 5), ("Attack_4", 5),
                 ("Attack_5", 5), ("Attack_7", 5), ("Attack_8", 5), ("Attack_10", 5)]
        paths = [[self.human(a, f, *gear, scale) for a, f in shots] for gear in dressings]
        self.shoot()
        cw, ch = 300 * scale, 270 * scale
        scene = Scene(int(cw * len(shots)), int(ch * len(dressings)))
        scene.picture(os.path.join(self.tex, "battle", "bg3.jpg"), 0, 0, max(scene.w / 960, scene.h / 640))
        for r, row in enumerate(paths):
            for c, path_ in enumerate(row):
                self.put_human(scene, path_, c * cw + cw / 2, (r + 1) * ch - 8, scale)
        self.save(scene, name)

    def effect_board(self, names, bg=3, frames=(3, 5, 7, 9)):
        """Effects over a background on a standing ninja, several frames each, at battle scale."""
        ninja = self.human("Standby", 6, 10002, 10002, 10002, 0.5)
        self.shoot()
        cell_w, cell_h = 170, 230
        cols = len(frames)
        groups = 2
        rows = (len(names) + groups - 1) // groups
        scene = Scene(groups * cols * cell_w + 20, rows * cell_h + 10)
        scene.picture(os.path.join(self.tex, "battle", f"bg{bg}.jpg"), 0, 0, max(scene.w / 960, scene.h / 640))
        for i, effect in enumerate(names):
            a = self.atlas("effects", effect)
            for j, frame in enumerate(frames):
                x = (i % groups) * cols * cell_w + j * cell_w + cell_w / 2 + 10
                y = (i // groups) * cell_h + cell_h - 20
                self.put_human(scene, ninja, x, y, 0.5)
                a.draw(scene, f"{effect}_{frame:02d}", x, y)
                if j == 0:
                    scene.add(el("text", effect, x=x - cell_w / 2 + 4, y=y - cell_h + 40, font_size=14,
                                 fill="#ffffff", font_family="DejaVu Sans", stroke="#000000", stroke_width=0.5))
        return scene


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bake", required=True)
    ap.add_argument("--shots", required=True)
    ap.add_argument("--work", default="build/battle")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--names", nargs="*", help="the effects to show (default: all)")
    args = ap.parse_args()
    r = Reviewer(args.root, args.bake, args.shots, args.work)
    only = set(args.only or ["lineup", "effects", "battles", "gear"])
    if "gear" in only:
        r.gear_gallery("gear_new", [(10006, 10006, 10006), (30041, 10096, 10016), (10052, 10006, 10006)])
    if "lineup" in only:
        folders = sorted(os.listdir(os.path.join(r.tex, "guardians")), key=lambda f: int(f[1:]))
        r.lineup(folders)
    if "effects" in only:
        names = args.names or sorted(n[:-4] for n in os.listdir(os.path.join(r.tex, "effects")) if n.endswith(".xml"))
        for k in range(0, len(names), 8):
            r.save(r.effect_board(names[k:k + 8], bg=1 + (k // 8) % 7), f"effects_{k // 8 + 1:02d}")
    if "battles" in only:
        hero = (10001, 10001, 10001)
        r.battle("battle_1", 1,
                 [((2, 1), "human", hero + ("Attack_1", 5, 0.5)), ((1, 3), "figure", ("g30", "Standby", 5))],
                 [((6, 1), "figure", ("g2", "Standby", 5)), ((6, 3), "figure", ("g6", "Attack_1", 4)),
                  ((7, 2), "human", (10014, 10017, 10013, "Standby", 6, 0.8))],
                 [((6, 1), "eff0101", 5)], active=(2, 1), target=(6, 1))
        r.battle("battle_6", 6,
                 [((2, 2), "human", (10052, 10049, 10052, "Attack_3", 5, 0.5)), ((1, 0), "figure", ("g33", "Standby", 5)),
                  ((1, 4), "figure", ("g34", "Attack_1", 4))],
                 [((6, 1), "figure", ("g24", "Standby", 5)), ((7, 2), "figure", ("g25", "Standby", 5)),
                  ((6, 3), "figure", ("g24", "Attack_1", 4))],
                 [((6, 1), "eff0183", 5), ((6, 3), "eff0183", 5)], active=(2, 2))
        r.battle("battle_7", 7,
                 [((2, 2), "human", (10055, 10041, 10044, "Attack_10", 5, 0.5)), ((1, 1), "figure", ("g158", "Standby", 5))],
                 [((7, 2), "figure", ("g45", "Standby", 5))],
                 [((2, 2), "eff0113", 5)], active=(2, 2))


if __name__ == "__main__":
    main()
