"""Frame atlases of the battle pictures: every frame is drawn on one canvas (its frame box), baked,
trimmed to its visible pixels and packed; the atlas XML keeps the box (frameX, frameY,
frameWidth, frameHeight), so the game shows every frame at the canvas size and an animation
anchored on its bottom centre never jumps. Also still pictures cropped around their bottom
centre, and the contact sheets that show each frame in its box."""
import base64
import os
import subprocess
from dataclasses import dataclass
from xml.sax.saxutils import escape, quoteattr

import atlas
from svg import Sprite, el, fmt, g, svg_document


@dataclass
class Baked:
    """What a frame atlas came out as: its page and, per frame, (name, x, y, w, h, box x, box y)."""
    name: str
    png: str
    page_w: int
    page_h: int
    canvas: tuple
    frames: list


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def bounds(tool, svg_paths):
    """The visible box (x, y, w, h) of each SVG file, measured by the baker."""
    out = []
    for start in range(0, len(svg_paths), 200):
        chunk = svg_paths[start:start + 200]
        result = subprocess.run([tool, "--bounds"] + chunk, check=True, capture_output=True, text=True)
        lines = result.stdout.split("\n")
        out += [tuple(int(v) for v in line.split()) for line in lines[:len(chunk)]]
    return out


def frame_atlas(tool, work, key, sprites, out_png, out_xml, image_path):
    """Bakes sprites (all of one canvas size) into a trimmed atlas page and its XML."""
    canvas = (sprites[0].width, sprites[0].height)
    assert all((s.width, s.height) == canvas for s in sprites), key + ": frames of different sizes"
    folder = os.path.join(work, "frames", key)
    paths = []
    for s in sprites:
        p = os.path.join(folder, s.name + ".svg")
        write(p, s.document())
        paths.append(p)
    trimmed, boxes = [], {}
    for s, (x, y, w, h) in zip(sprites, bounds(tool, paths)):
        if w == 0:
            # An empty frame still needs a picture: one clear pixel at the anchor.
            x, y, w, h = canvas[0] // 2, canvas[1] - 1, 1, 1
        trimmed.append(Sprite(s.name, w, h, g(s.body, transform=f"translate({-x} {-y})"), s.defs))
        boxes[s.name] = (x, y)
    page_w, page_h, positions = atlas.pack(trimmed)
    page = os.path.join(work, "pages", key + ".svg")
    write(page, atlas.page_svg(page_w, page_h, trimmed, positions))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f"<TextureAtlas imagePath={quoteattr(image_path)}>"]
    frames = []
    for s in sorted(trimmed, key=lambda s: s.name):
        px, py = positions[s.name]
        bx, by = boxes[s.name]
        lines.append(f'  <SubTexture name={quoteattr(s.name)} x="{px}" y="{py}" width="{s.width}" '
                     f'height="{s.height}" frameX="{-bx}" frameY="{-by}" frameWidth="{canvas[0]}" '
                     f'frameHeight="{canvas[1]}"/>')
        frames.append((s.name, px, py, s.width, s.height, bx, by))
    lines.append("</TextureAtlas>")
    write(out_xml, "\n".join(lines) + "\n")
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    subprocess.run([tool, "--palette", page, out_png, out_xml], check=True)
    return Baked(key, out_png, page_w, page_h, canvas, frames)


def still(tool, work, key, sprite, out_png):
    """Bakes one picture cropped to its visible pixels, but kept symmetric about the canvas's
    vertical centre line and down to its bottom edge, so its bottom centre stays the anchor."""
    p = os.path.join(work, "stills", key + ".svg")
    write(p, sprite.document())
    x, y, w, h = bounds(tool, [p])[0]
    half = max(sprite.width / 2 - x, x + w - sprite.width / 2, 1)
    half = int(half + 0.999)
    left = sprite.width // 2 - half
    top = y if w else sprite.height - 1
    width, height = 2 * half, sprite.height - top
    body = g(sprite.body, transform=f"translate({-left} {-top})")
    cropped = os.path.join(work, "stills", key + "_crop.svg")
    write(cropped, svg_document(width, height, el("defs", "".join(sprite.defs)) + body))
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    subprocess.run([tool, "--palette", cropped, out_png], check=True)
    return width, height


def png_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


def page_def(baked, pid):
    return (f'<image id="{pid}" width="{baked.page_w}" height="{baked.page_h}" '
            f'xlink:href="{png_uri(baked.png)}"/>')


def frame_use(baked, pid, frame, x, y, scale=1.0, flip=False, opacity=1.0):
    """Markup that draws one baked frame with its box's top-left corner at (x, y)."""
    name, px, py, w, h, bx, by = frame
    inner = (f'<svg x="{fmt(bx)}" y="{fmt(by)}" width="{w}" height="{h}" viewBox="{px} {py} {w} {h}" '
             f'overflow="hidden"><use xlink:href="#{pid}"/></svg>')
    t = f"translate({fmt(x)} {fmt(y)}) scale({fmt(scale)})"
    if flip:
        t += f" translate({baked.canvas[0]} 0) scale(-1 1)"
    return g(inner, transform=t, opacity=fmt(opacity) if opacity != 1 else None)


CHECKER = ('<pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
           '<rect width="16" height="16" fill="#55606b"/><rect width="8" height="8" fill="#6b7682"/>'
           '<rect x="8" y="8" width="8" height="8" fill="#6b7682"/></pattern>')


def sheet(title, rows, width=1600, scale=1.0):
    """A contact sheet: rows of (label, baked atlas), each frame in its box on a checkerboard,
    with its index and a mark at the anchor (the box's bottom centre)."""
    pad, label_h = 10, 16
    y = 40
    defs, parts = [CHECKER], []
    for i, (label, baked) in enumerate(rows):
        pid = f"pg{i}"
        defs.append(page_def(baked, pid))
        cw, ch = baked.canvas[0] * scale, baked.canvas[1] * scale
        parts.append(el("text", escape(f"{label}  ({len(baked.frames)} frames, box {baked.canvas[0]} x "
                                       f"{baked.canvas[1]}, page {baked.page_w} x {baked.page_h})"),
                        x=pad, y=y + 12, font_size=13, fill="#ffffff", font_family="DejaVu Sans"))
        y += label_h + 4
        x = pad
        for k, frame in enumerate(baked.frames):
            if x + cw > width - pad and x > pad:
                x, y = pad, y + ch + 18
            parts.append(el("rect", x=fmt(x), y=fmt(y), width=fmt(cw), height=fmt(ch), fill="url(#chk)"))
            parts.append(frame_use(baked, pid, frame, x, y, scale))
            ax, ay = x + cw / 2, y + ch
            parts.append(el("path", d=f"M{fmt(ax - 6)},{fmt(ay)} L{fmt(ax + 6)},{fmt(ay)} M{fmt(ax)},{fmt(ay - 6)} "
                                       f"L{fmt(ax)},{fmt(ay)}", stroke="#ff40ff", stroke_width=1.5))
            parts.append(el("text", str(k), x=fmt(x + 2), y=fmt(y + ch + 13), font_size=11, fill="#cccccc",
                            font_family="DejaVu Sans"))
            x += cw + 6
        y += ch + 26
    head = el("rect", width=width, height=y, fill="#20242a") + el(
        "text", escape(title), x=pad, y=26, font_size=18, fill="#ffffff", font_family="DejaVu Sans", font_weight="bold")
    return svg_document(width, y, el("defs", "".join(defs)) + head + "".join(parts))
