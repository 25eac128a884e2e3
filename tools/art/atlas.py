"""Packs sprites onto one atlas page, writes the page SVG and the atlas XML, and draws a contact
sheet of a baked page so its pictures can be looked over by name."""
import base64
from xml.sax.saxutils import quoteattr, escape

from svg import (el, svg_document)

MAX_PAGE = 2048
GAP = 2  # pixels between sub-textures; the baker fills one of them on each side with edge pixels


class PackError(Exception):
    pass


def _skyline_pack(sizes, width):
    """Bottom-left skyline packing of (w, h) cells into a page of the given width.
    Returns the cell positions and the height used, or None when a cell is wider than the page."""
    skyline = [(0, 0, width)]  # segments (x, y, w)
    places = []
    for w, h in sizes:
        best = None
        for i in range(len(skyline)):
            x = skyline[i][0]
            if x + w > width:
                break
            y, span, j = 0, 0, i
            while span < w:
                y = max(y, skyline[j][1])
                span += skyline[j][2]
                j += 1
            if best is None or y + h < best[1] + best[3] or (y + h == best[1] + best[3] and x < best[0]):
                best = (x, y, i, h)
        if best is None:
            return None
        x, y, i, _ = best
        places.append((x, y))
        # Raise the skyline under the new cell.
        new = [(x, y + h, w)]
        end = x + w
        rest = []
        for sx, sy, sw in skyline:
            if sx + sw <= x or sx >= end:
                rest.append((sx, sy, sw))
                continue
            if sx < x:
                rest.append((sx, sy, x - sx))
            if sx + sw > end:
                rest.append((end, sy, sx + sw - end))
        merged = []
        for seg in sorted(rest + new):
            if merged and merged[-1][1] == seg[1] and merged[-1][0] + merged[-1][2] == seg[0]:
                merged[-1] = (merged[-1][0], seg[1], merged[-1][2] + seg[2])
            else:
                merged.append(seg)
        skyline = merged
    height = max(y + h for (x, y), (w, h) in zip(places, sizes)) if places else 0
    return places, height


def pack(sprites):
    """Places every sprite with a GAP between neighbours and one pixel from the page edges.
    Returns (page width, page height, {name: (x, y)}), the page the smallest that fits."""
    names = [s.name for s in sprites]
    if len(set(names)) != len(names):
        raise PackError("atlas :: duplicate texture names")
    order = sorted(sprites, key=lambda s: (-s.height, -s.width, s.name))
    cells = [(s.width + GAP, s.height + GAP) for s in order]
    widest = max(w for w, _ in cells)
    best = None
    for width in range(64, MAX_PAGE + 1, 32):
        if width < widest:
            continue
        result = _skyline_pack(cells, width)
        if result is None:
            continue
        places, height = result
        height = (height + 3) // 4 * 4
        if height > MAX_PAGE:
            continue
        key = (width * height, max(width, height), width)
        if best is None or key < best[0]:
            best = (key, width, height, places)
    if best is None:
        raise PackError("atlas :: sprites do not fit a 2048 x 2048 page")
    _, width, height, places = best
    # Cells start at the page origin; the sprite sits one pixel in, so its gap straddles the cell.
    positions = {s.name: (x + GAP // 2, y + GAP // 2) for s, (x, y) in zip(order, places)}
    return width, height, positions


def page_svg(width, height, sprites, positions):
    parts = []
    for s in sorted(sprites, key=lambda s: s.name):
        x, y = positions[s.name]
        parts.append(
            f'<svg x="{x}" y="{y}" width="{s.width}" height="{s.height}" '
            f'viewBox="0 0 {s.width} {s.height}" overflow="hidden">{s.inner()}</svg>')
    return svg_document(width, height, "".join(parts))


def atlas_xml(image_path, sprites, positions):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f"<TextureAtlas imagePath={quoteattr(image_path)}>"]
    for s in sorted(sprites, key=lambda s: s.name):
        x, y = positions[s.name]
        lines.append(f'  <SubTexture name={quoteattr(s.name)} x="{x}" y="{y}" '
                     f'width="{s.width}" height="{s.height}"/>')
    lines.append("</TextureAtlas>")
    return "\n".join(lines) + "\n"


def contact_sheet(title, page_png_bytes, page_w, page_h, sprites, positions, sheet_width=1280, scale=1):
    """An SVG that shows every sub-texture cut from the baked page, on a checkerboard, with its
    name and size, so a wrong rectangle or a bleeding edge shows at a glance."""
    data = base64.b64encode(page_png_bytes).decode("ascii")
    pad, label = 12, 30
    x, y, row_h = pad, 50, 0
    cells = []
    for s in sorted(sprites, key=lambda s: s.name):
        sw, sh = s.width * scale, s.height * scale
        cw = max(sw, len(s.name) * 7.5, 80)
        ch = sh + label
        if x + cw + pad > sheet_width and x > pad:
            x, y, row_h = pad, y + row_h + pad, 0
        sx, sy = positions[s.name]
        cells.append(
            el("rect", x=x, y=y, width=sw, height=sh, fill="url(#chk)")
            + f'<svg x="{x}" y="{y}" width="{sw}" height="{sh}" '
              f'viewBox="{sx} {sy} {s.width} {s.height}" overflow="hidden"><use xlink:href="#page"/></svg>'
            + el("rect", x=x - 0.5, y=y - 0.5, width=sw + 1, height=sh + 1, fill="none",
                 stroke="#ff00ff", stroke_width=1, stroke_opacity=0.4)
            + el("text", escape(s.name), x=x, y=y + sh + 14, font_size=12, fill="#ffffff",
                 font_family="DejaVu Sans")
            + el("text", f"{s.width} x {s.height}", x=x, y=y + sh + 26, font_size=10,
                 fill="#bbbbbb", font_family="DejaVu Sans"))
        x += cw + pad
        row_h = max(row_h, ch)
    total_h = y + row_h + pad
    checker = ('<pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
               '<rect width="16" height="16" fill="#55606b"/><rect width="8" height="8" fill="#6b7682"/>'
               '<rect x="8" y="8" width="8" height="8" fill="#6b7682"/></pattern>')
    defs = (f"<defs>{checker}<image id=\"page\" width=\"{page_w}\" height=\"{page_h}\" "
            f"xlink:href=\"data:image/png;base64,{data}\"/></defs>")
    head = (el("rect", width=sheet_width, height=total_h, fill="#20242a")
            + el("text", escape(f"{title}  ({page_w} x {page_h}, {len(sprites)} textures, shown x{scale})"), x=pad, y=30,
                 font_size=18, fill="#ffffff", font_family="DejaVu Sans", font_weight="bold"))
    return svg_document(sheet_width, total_h, defs + head + "".join(cells))
