"""Backgrounds of the common set ("bg" atlas): the solid masks, the framed panel and popup
backgrounds, the story backdrop and the rim of its speech boxes, and the shared panel drawing that
the message box reuses."""
import dusk_village
from svg import (Draw, el, fmt, g, path, rect, circle, poly, INK, WOOD_DARK, WOOD, WOOD_LIGHT, GOLD, GOLD_DARK,
                 GOLD_LIGHT, NIGHT, NIGHT_DARK, RED, RED_DARK, PARCH, uid)


def wave_pattern(d, colour="#ffffff", opacity=0.05, size=36):
    """A tiling of overlapping wave scales, drawn faintly over dark interiors."""
    pid = uid("pt")
    r = size / 2
    arcs = []
    for cx, cy in ((0, r), (size, r), (r, size), (0, 2 * r + r), (size, 2 * r + r)):
        for k in (1.0, 0.7, 0.4):
            arcs.append(path(f"M{fmt(cx - r * k)},{fmt(cy)} A{fmt(r * k)},{fmt(r * k)} 0 0 1 "
                             f"{fmt(cx + r * k)},{fmt(cy)}", fill="none", stroke=colour,
                             stroke_width=1.2, stroke_opacity=fmt(opacity)))
    d.define(el("pattern", "".join(arcs), id=pid, width=size, height=size, patternUnits="userSpaceOnUse"))
    return f"url(#{pid})"


def corner_ornaments(x, y, w, h, size=18, colour=GOLD):
    """Gold brackets with a small diamond just inside each corner of a rectangle."""
    parts = []
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        ox = x if sx > 0 else x + w
        oy = y if sy > 0 else y + h
        parts.append(path(f"M{fmt(ox + sx * size)},{fmt(oy + sy * 3)} L{fmt(ox + sx * 3)},{fmt(oy + sy * 3)} "
                          f"L{fmt(ox + sx * 3)},{fmt(oy + sy * size)}", fill="none", stroke=colour,
                          stroke_width=2.2, stroke_linecap="round", stroke_linejoin="round"))
        dx, dy = ox + sx * 9, oy + sy * 9
        parts.append(poly([(dx, dy - 3), (dx + 3, dy), (dx, dy + 3), (dx - 3, dy)], fill=colour))
    return g(*parts)


def framed_panel(d, w, h, radius=18, rim=9, pattern=True, ornaments=True):
    """The game's framed panel: a lacquered wood rim with a gold inner line around a dark warm
    interior, for boxes that carry white text."""
    wood = d.lin([(0, WOOD_LIGHT), (0.45, WOOD), (1, WOOD_DARK)])
    inner = d.lin([(0, NIGHT), (1, NIGHT_DARK)])
    d.add(rect(1, 1, w - 2, h - 2, radius, fill=wood, stroke=INK, stroke_width=2))
    d.add(rect(3, 3, w - 6, h - 6, radius - 2, fill="none", stroke=GOLD_LIGHT, stroke_width=1,
               stroke_opacity=0.35))
    ix, iy, iw, ih, ir = rim, rim, w - 2 * rim, h - 2 * rim, max(radius - rim + 4, 4)
    d.add(rect(ix, iy, iw, ih, ir, fill=inner, stroke=INK, stroke_width=2))
    if pattern:
        d.add(rect(ix, iy, iw, ih, ir, fill=wave_pattern(d)))
    # Soft shade under the top edge so the interior reads as set into the frame.
    shade = d.lin([(0, "#000000", 0.35), (1, "#000000", 0)])
    d.add(rect(ix, iy, iw, min(24, ih / 3), ir, fill=shade))
    d.add(rect(ix + 4, iy + 4, iw - 8, ih - 8, max(ir - 3, 2), fill="none", stroke=GOLD, stroke_width=1.4,
               stroke_opacity=0.8))
    if ornaments:
        d.add(corner_ornaments(ix + 4, iy + 4, iw - 8, ih - 8))
    return ix, iy, iw, ih


def solid(name, colour, description):
    d = Draw()
    d.add(rect(0, 0, 16, 16, fill=colour))
    return d.sprite(name, 16, 16, description)


def panelbg():
    d = Draw()
    w, h = 932, 560
    framed_panel(d, w, h, radius=22, rim=11)
    return d.sprite("panelbg", w, h, "framed wood panel with a dark patterned interior")


def popupbg():
    d = Draw()
    w, h = 616, 400
    ix, iy, iw, ih = framed_panel(d, w, h, radius=20, rim=10)
    # Title ribbon behind the reward window's title line (y 75 to 110).
    band = d.lin([(0, RED), (1, RED_DARK)])
    d.add(path("M56,66 L560,66 L548,92 L560,118 L56,118 L68,92 Z", fill=band, stroke=INK, stroke_width=2,
               stroke_linejoin="round"))
    d.add(path("M72,112 L544,112", stroke=GOLD, stroke_width=1.5, stroke_opacity=0.8))
    d.add(path("M72,72 L544,72", stroke=GOLD_LIGHT, stroke_width=1, stroke_opacity=0.5))
    return d.sprite("popupbg", w, h, "framed popup window with a red title ribbon")


def titlebar():
    """The help viewer's title bar across the top of the stage: a lacquered wood band with a gold
    trim line and a small diamond at each end of the trim, its shadow falling on the page below."""
    d = Draw()
    w, h = 960, 70
    wood = d.lin([(0, WOOD_LIGHT), (0.4, WOOD), (1, WOOD_DARK)])
    d.add(rect(0, 0, w, h - 6, fill=wood))
    shadow = d.lin([(0, "#000000", 0.45), (1, "#000000", 0)])
    d.add(rect(0, h - 6, w, 6, fill=shadow))
    d.add(rect(0, 0, w, 3, fill=GOLD_LIGHT, opacity=0.35))
    d.add(path(f"M0,{h - 7} L{w},{h - 7}", stroke=INK, stroke_width=2))
    d.add(path(f"M24,{h - 14} L{w - 24},{h - 14}", stroke=GOLD, stroke_width=1.6, stroke_opacity=0.9))
    for x in (24, w - 24):
        d.add(poly([(x, h - 19), (x + 5, h - 14), (x, h - 9), (x - 5, h - 14)], fill=GOLD, stroke=INK,
                   stroke_width=1))
    # A dark cartouche that the centred gold title sits in.
    plate = d.lin([(0, NIGHT), (1, NIGHT_DARK)])
    d.add(path(f"M250,8 L710,8 L730,{(h - 14) / 2 + 4} L710,{h - 22} L250,{h - 22} L230,{(h - 14) / 2 + 4} Z",
               fill=plate, stroke=INK, stroke_width=2, stroke_linejoin="round"))
    d.add(path(f"M258,13 L702,13 L717,{(h - 14) / 2 + 4} L702,{h - 27} L258,{h - 27} L243,{(h - 14) / 2 + 4} Z",
               fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.7, stroke_linejoin="round"))
    return d.sprite("titlebar", w, h, "help viewer title bar: wood band, gold trim, dark title cartouche")


def commonbg():
    """The village at dusk at stage size: the title scene of the login and the story backdrop (its
    moon hides behind a cloud, so that over another scene's sky there is one moon only)."""
    d = Draw()
    dusk_village.draw(d)
    return d.sprite("commonbg", dusk_village.W, dusk_village.H,
                    "the village at dusk: stars, the moon behind a cloud, hills, pagoda and torii, lit houses, "
                    "lanterns")


def rounded_rect_path(x, y, w, h, r):
    """A rounded rectangle as path data, so that two of them can make a ring."""
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} H{fmt(x + r)} "
            f"A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} V{fmt(y + r)} "
            f"A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")


def dialogframe():
    """The rim of a story dialog's speech box (650 x 150): carved wood with a gold inner line and
    corner brackets around a clear middle, laid over the translucent black box so the village
    backdrop still shows through behind the words."""
    d = Draw()
    # The outer corners are nearly square: the box under the rim is a plain rectangle, and round
    # corners would leave its corners showing.
    w, h, r, rim = 650, 150, 5, 9
    wood = d.lin([(0, WOOD_LIGHT), (0.45, WOOD), (1, WOOD_DARK)])
    ring = rounded_rect_path(1, 1, w - 2, h - 2, r) + " " + rounded_rect_path(rim, rim, w - 2 * rim,
                                                                              h - 2 * rim, 10)
    d.add(path(ring, fill=wood, fill_rule="evenodd", stroke=INK, stroke_width=2))
    # The light catches the top edge of the carving.
    d.add(path(f"M{r + 4},3.5 H{w - r - 4}", stroke=GOLD_LIGHT, stroke_width=1.4, stroke_opacity=0.45,
               stroke_linecap="round"))
    # A soft shade where the rim meets the box, then the gold line just inside it.
    d.add(rect(rim + 1, rim + 1, w - 2 * rim - 2, h - 2 * rim - 2, 9, fill="none", stroke="#000000",
               stroke_width=3, stroke_opacity=0.35))
    d.add(rect(rim + 4, rim + 4, w - 2 * rim - 8, h - 2 * rim - 8, 7, fill="none", stroke=GOLD,
               stroke_width=1.4, stroke_opacity=0.85))
    d.add(corner_ornaments(rim + 4, rim + 4, w - 2 * rim - 8, h - 2 * rim - 8, size=16))
    # Two brass rivets on each short side, as on the lacquer buttons.
    for x in (rim / 2 + 0.5, w - rim / 2 - 0.5):
        for y in (h * 0.35, h * 0.65):
            d.add(circle(x, y, 2.4, fill=GOLD, stroke=INK, stroke_width=1))
    return d.sprite("dialogframe", w, h, "rim of a story speech box: carved wood, gold line, clear middle")


def inputtextbg():
    d = Draw()
    w, h = 500, 50
    paper = d.lin([(0, "#fffaf0"), (1, PARCH)])
    d.add(rect(1, 1, w - 2, h - 2, 12, fill=WOOD, stroke=INK, stroke_width=2))
    d.add(rect(5, 5, w - 10, h - 10, 9, fill=paper, stroke=GOLD_DARK, stroke_width=1.5))
    inner = d.lin([(0, "#000000", 0.18), (1, "#000000", 0)])
    d.add(rect(5, 5, w - 10, 12, 9, fill=inner))
    return d.sprite("inputtextbg", w, h, "parchment text field in a wood rim (black text)")


def sprites():
    return [
        solid("blackbg", "#000000", "solid black, stretched for masks and tracks"),
        solid("whitebg", "#ffffff", "solid white, stretched for flashes"),
        panelbg(),
        popupbg(),
        commonbg(),
        titlebar(),
        dialogframe(),
    ]
