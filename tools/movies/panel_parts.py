"""Pieces shared by the panel symbols of the character pages, the guardian screen and the treasure
shop: where the frame and the popup window go, the close and help buttons, tabs, action plates,
icon recesses, small glyphs, and the list of what the review sheets put into each placeholder.

A drawing is made in the symbol's own coordinates and handed to drawn(), which turns it into one
image child whose origin is the top-left corner of its box (the converter places it there)."""
import math

import controls
import icons
from icon_kit import darker, mix
from svg import (circle, ellipse, fmt, g, path, poly, rect, star_points, text, INK, CYAN, GOLD, GOLD_DARK, GOLD_LIGHT,
                 JADE, JADE_DARK, JADE_LIGHT, NIGHT, NIGHT_DARK, PARCH, RED, RED_DARK, WHITE, WOOD, WOOD_DARK,
                 WOOD_LIGHT, YELLOW)

import ui
from movie import field, shape

# Top-left of the "panelbg" frame (932 x 560) of a panel with a row of mode tabs above it; the
# row takes the band above y 66 from x 24 to 776, the help and close buttons its right end.
PANEL = (14, 66)
# The frame of a character page, whose page tabs run down its left side (pages.py).
FRAME = (14, 40)
PANEL_SIZE = (932, 560)
# Top-left of a "popupbg" window (616 x 400) centred on the stage; its red title ribbon runs
# from 66 to 118 below that.
POPUP = (172, 120)
POPUP_SIZE = (616, 400)
RIBBON = (66, 118)

# Text colours: titles, labels, values, descriptions, gold amounts.
TITLE = GOLD_LIGHT
LABEL = GOLD
VALUE = WHITE
DESCRIPTION = CYAN
GOLD_AMOUNT = YELLOW

JADE_FACE = (mix(JADE_LIGHT, JADE, 0.45), JADE, JADE_DARK, darker(JADE_DARK, 0.5))
BRONZE_FACE = controls.BRONZE_FACE
RED_FACE = controls.RED_FACE

ICON = 83
TAB_W, TAB_H = 136, 64

# What the review sheets (tools/movies/preview_movies.cpp) put into placeholders, one line each:
# "symbol child kind arguments...", and the texts the code sets (button labels, row texts), drawn
# over a symbol as the symbol "Mock." + its name of a movie of their own. Nothing of it goes into
# the game's movies.
MOCKS = []
OVERLAYS = []
_pending = []


def mock(symbol, child, kind, *args):
    MOCKS.append(" ".join(fmt(a) if isinstance(a, float) else str(a) for a in (symbol, child, kind) + args))


def mock_icon(symbol, child, texture, size=ICON):
    """One icon (a texture, or "frame+icon") in a placeholder of the review sheet."""
    mock(symbol, child, "row", size, 0, 0, 0, texture)


def overlay(markup):
    """A text field the code makes or fills, for the review sheet of the symbol being made."""
    _pending.append(markup)


def symbol(movie, name, children):
    """Adds the symbol to the movie, with the review overlay of the texts noted while it was made."""
    movie.symbol(name, children)
    if _pending:
        OVERLAYS.append((name, list(_pending)))
        mock(name, "-", "overlay", "Mock." + name)
        _pending.clear()


def button_label(x, y, w, h, text, size=20):
    """A button's label as the game draws it: bold 20 white, centred on the button."""
    overlay(field("label", x, y + h / 2 - size * 0.75, w, size * 1.4, text, size=size, colour=WHITE, align="center",
                  bold=True))


def nav_label(x, y, w, h, text):
    """A tab's label as the code sets it: in the lowest 40 px of the button, bottom-aligned."""
    overlay(field("label", x, y + h - 43 + 13, w, 28, text, size=20, colour=WHITE, align="center", bold=True))


def drawn(movie, d, name, x, y, w, h):
    """The drawing d, made in symbol coordinates inside the box (x, y, w, h), as one image child
    whose picture starts at the box's top-left corner."""
    body = movie.take(d)
    return shape(g(rect(x, y, w, h, fill="none"), body, transform=f"translate({fmt(-x)} {fmt(-y)})"), name=name,
                 x=x, y=y)


def feet_placeholder(name, fx, fy, w, h):
    """A placeholder for a figure or still picture, which stands on its bottom centre: the origin
    is where the feet go, the w x h box lies above it."""
    return shape(rect(-w / 2, -h, w, h, fill="none"), name=name, x=fx, y=fy)


def stage_floor(d, x, y, w, h, floor):
    """A recess with a lit floor at y floor, the stage of a still figure standing there."""
    glow = d.rad([(0, "#7a5a3a", 0.9), (1, "#7a5a3a", 0)], cx=0.5, cy=0.5, r=0.5)
    return g(recess(d, x, y, w, h, 14),
             ellipse(x + w / 2, floor - 4, w * 0.42, 20, fill=glow),
             ellipse(x + w / 2, floor - 3, w * 0.3, 8, fill="#000000", fill_opacity=0.35))


def close_button(movie, x, y):
    """btnClose: the common round red close button, 60 x 60."""
    sprite = controls.btn_close()
    movie.defs.extend(sprite.defs)
    return shape(g(rect(0, 0, 60, 60, fill="none"), sprite.body), name="btnClose", x=x, y=y)


def help_button(movie, x, y):
    """btnHelp: a round wooden button, 56 across, with a question mark."""
    def glyph(c):
        return text(c, c + 10, "?", 30, fill=PARCH, font_weight="bold", text_anchor="middle", stroke=INK,
                       stroke_width=1)
    return ui.round_button(movie, "btnHelp", x, y, glyph, size=56)


def plate(movie, name, x, y, face=BRONZE_FACE, w=150, h=56, label=None):
    """An action button: a lacquer plate with rivets and a label plate for the code-set label
    (label: the longest English label, for the review sheet)."""
    if label:
        button_label(x, y, w, h, label)
    return ui.lacquer(movie, name, x, y, face, w, h)


def title_field(x, y, w, text, size=30, h=42):
    """A panel's title, centred in gold."""
    return field("title", x, y, w, h, text, size=size, colour=TITLE, align="center")


def label(name, x, y, w, text, size=18, align="left"):
    return field(name, x, y, w, round(size * 1.5), text, size=size, colour=LABEL, align=align)


def value(name, x, y, w, text, size=20, colour=VALUE, align="left"):
    return field(name, x, y, w, round(size * 1.5), text, size=size, colour=colour, align=align)


# ---------------------------------------------------------------- tabs

def tab(movie, name, x, y, emblem=None, w=TAB_W, h=TAB_H, label=None):
    """A wooden tab rising from a panel's top edge. The code sets its label in the lowest 40 px,
    bottom-aligned, so the emblem (a function of the centre x and y) sits above it."""
    if label:
        nav_label(x, y, w, h, label)
    d = movie.draw()
    wood = d.lin([(0, WOOD_LIGHT), (0.55, WOOD), (1, WOOD_DARK)])
    r = 14
    outline = f"M1,{h} V{r + 1} Q1,1 {r + 1},1 H{w - r - 1} Q{w - 1},1 {w - 1},{r + 1} V{h}"
    d.add(rect(0, 0, w, h, fill="none"),
          path(outline + " Z", fill=wood, stroke=INK, stroke_width=2, stroke_linejoin="round"),
          path(f"M6,{h} V{r + 4} Q6,6 {r + 4},6 H{w - r - 4} Q{w - 6},6 {w - 6},{r + 4} V{h}", fill="none",
               stroke=GOLD, stroke_width=1.4, stroke_opacity=0.75),
          rect(8, 8, w - 16, 14, 7, fill=WHITE, fill_opacity=0.14),
          rect(12, h - 29, w - 24, 24, 12, fill="#000000", fill_opacity=0.22))
    if emblem:
        d.add(emblem(d, w / 2, 22))
    return shape(movie.take(d), name=name, x=x, y=y)


def icon_emblem(make, size=34):
    """An emblem from one of the common icons (64 x 64), drawn size across."""
    k = size / 64

    def draw(d, cx, cy):
        sprite = make()  # fresh gradient ids for every use
        d.defs.extend(sprite.defs)
        return g(sprite.body, transform=f"translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) scale({fmt(k)})")
    return draw


# ---------------------------------------------------------------- recesses and glyphs

def recess(d, x, y, w, h, r=10):
    """A dark recess (ui.inset) for text, lists and pictures."""
    return ui.inset(d, x, y, w, h, r)


def icon_well(d, x, y, size=ICON, gold=False):
    """A recess whose window an icon of that size at (x, y) fills: a rim 4 px around it."""
    rim = d.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)]) if gold else d.lin([(0, WOOD_LIGHT), (1, WOOD_DARK)])
    return g(rect(x - 5, y - 5, size + 10, size + 10, 12, fill=rim, stroke=INK, stroke_width=2),
             rect(x - 1, y - 1, size + 2, size + 2, 9, fill=NIGHT_DARK, stroke=INK, stroke_width=1.5))


def slot_wells(d, x, y, count, size, step):
    """A row of wells for icons of that size, step apart."""
    return g(*[rect(x + i * step - 3, y - 3, size + 6, size + 6, 9, fill="#000000", fill_opacity=0.35,
                    stroke=GOLD, stroke_width=1, stroke_opacity=0.4) for i in range(count)])


def stat_plate(d, x, y, w, h=30):
    """A faint band behind one label and value row."""
    return rect(x, y, w, h, h / 2, fill="#000000", fill_opacity=0.25, stroke=GOLD, stroke_width=1,
                stroke_opacity=0.25)


def divider(x, y, w):
    """A thin gold rule with a diamond in its middle."""
    m = x + w / 2
    return g(path(f"M{fmt(x)},{fmt(y)} H{fmt(m - 8)} M{fmt(m + 8)},{fmt(y)} H{fmt(x + w)}", stroke=GOLD,
                  stroke_width=1.4, stroke_opacity=0.6),
             poly([(m, y - 4), (m + 5, y), (m, y + 4), (m - 5, y)], fill=GOLD, stroke=INK, stroke_width=1))


def coin(d, cx, cy, r=11):
    return icons.coin(d, cx, cy, r)


def jade(d, cx, cy, s=10):
    return icons.gem(d, cx, cy, s)


def arrow_right(d, cx, cy, s=16):
    """A gold arrow pointing right: "becomes"."""
    fill = d.lin([(0, GOLD_LIGHT), (1, GOLD_DARK)])
    pts = [(cx - s, cy - s * 0.35), (cx, cy - s * 0.35), (cx, cy - s * 0.8), (cx + s, cy), (cx, cy + s * 0.8),
           (cx, cy + s * 0.35), (cx - s, cy + s * 0.35)]
    return poly(pts, fill=fill, stroke=INK, stroke_width=2, stroke_linejoin="round")


def chevron(d, x, y, w, h, left):
    """A big blinking page arrow: a gold chevron pointing left or right, with its origin at the
    top-left of its box."""
    fill = d.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
    if left:
        pts = [(w * 0.6, 4), (4, h / 2), (w * 0.6, h - 4), (w - 4, h - 4), (w * 0.45, h / 2), (w - 4, 4)]
    else:
        pts = [(w * 0.4, 4), (w - 4, h / 2), (w * 0.4, h - 4), (4, h - 4), (w * 0.55, h / 2), (4, 4)]
    return g(rect(0, 0, w, h, fill="none"),
             poly([(px + 2, py + 3) for px, py in pts], fill="#000000", fill_opacity=0.35),
             poly(pts, fill=fill, stroke=INK, stroke_width=2.5, stroke_linejoin="round"),
             transform=f"translate({fmt(x)} {fmt(y)})")


def socket_glyph(d, cx, cy, r=11):
    """A tama in a ring: marks the sockets."""
    return g(circle(cx, cy, r + 3, fill=WOOD_DARK, stroke=INK, stroke_width=2),
             icons.orb(d, cx, cy, r - 1, "#cffcff", "#3fd0c8", "#12706a"))


def scroll_glyph(d, cx, cy, s=12):
    """A rolled scroll: marks the materials."""
    paper = d.lin([(0, "#fffaf0"), (1, PARCH)])
    return g(rect(cx - s, cy - s * 0.6, 2 * s, s * 1.2, 2, fill=paper, stroke=INK, stroke_width=1.8),
             rect(cx - s - 3, cy - s * 0.8, 5, s * 1.6, 2, fill=RED, stroke=INK, stroke_width=1.6),
             rect(cx + s - 2, cy - s * 0.8, 5, s * 1.6, 2, fill=RED, stroke=INK, stroke_width=1.6),
             path(f"M{fmt(cx - s * 0.6)},{fmt(cy - 2)} H{fmt(cx + s * 0.6)} M{fmt(cx - s * 0.6)},{fmt(cy + 3)} "
                  f"H{fmt(cx + s * 0.3)}", stroke=INK, stroke_width=1.2, stroke_opacity=0.6))


def star_glyph(d, cx, cy, r=9):
    fill = d.rad([(0, GOLD_LIGHT), (0.6, GOLD), (1, GOLD_DARK)], cx=0.4, cy=0.35, r=0.7)
    return poly(star_points(cx, cy, r, r * 0.43), fill=fill, stroke=INK, stroke_width=1.6, stroke_linejoin="round")


def night_panel(d, x, y, w, h, r=14):
    """A raised dark board inside a panel, for a block of stats."""
    fill = d.lin([(0, NIGHT), (1, NIGHT_DARK)])
    return g(rect(x, y + 2, w, h, r, fill="#000000", fill_opacity=0.35),
             rect(x, y, w, h, r, fill=fill, stroke=INK, stroke_width=2),
             rect(x + 3, y + 3, w - 6, h - 6, r - 3, fill="none", stroke=GOLD, stroke_width=1, stroke_opacity=0.45))


# ---------------------------------------------------------------- tab emblems, about 34 across

def _ring(d, cx, cy, rx=13, ry=5):
    rim = d.lin([(0, GOLD_LIGHT), (1, GOLD_DARK)])
    return ellipse(cx, cy, rx, ry, fill=rim, stroke=INK, stroke_width=1.8)


def _tama(d, cx, cy, r, tone="cyan"):
    light, mid, dark = {"cyan": ("#cffcff", "#3fd0c8", "#12706a"), "red": ("#ffb3a0", RED, RED_DARK),
                        "blue": ("#a8dcff", "#5aa2e0", "#245f9a"), "jade": (JADE_LIGHT, JADE, JADE_DARK)}[tone]
    return icons.orb(d, cx, cy, r, light, mid, dark)


def emblem_embed(d, cx, cy):
    """A tama sinking into a socket."""
    return g(_ring(d, cx, cy + 8), _tama(d, cx, cy, 9),
             path(f"M{fmt(cx - 13)},{fmt(cy + 8)} A13,5 0 0 0 {fmt(cx + 13)},{fmt(cy + 8)}", fill="none",
                  stroke=GOLD_LIGHT, stroke_width=2.5),
             path(f"M{fmt(cx + 12)},{fmt(cy - 14)} v8 m-3.5,-3.5 l3.5,3.5 l3.5,-3.5", fill="none", stroke=WHITE,
                  stroke_width=2, stroke_linecap="round", stroke_linejoin="round"))


def emblem_merge(d, cx, cy):
    """Two tama made one, larger."""
    return g(_tama(d, cx - 11, cy + 7, 6, "red"), _tama(d, cx + 11, cy + 7, 6, "blue"), _tama(d, cx, cy - 3, 9, "jade"),
             icons.sparkle(cx + 12, cy - 11, 4, GOLD_LIGHT))


def emblem_extract(d, cx, cy):
    """A tama lifted out of its socket."""
    return g(_ring(d, cx, cy + 10), _tama(d, cx, cy - 5, 8),
             path(f"M{fmt(cx - 14)},{fmt(cy + 2)} v-9 m-3.5,3.5 l3.5,-3.5 l3.5,3.5", fill="none", stroke=WHITE,
                  stroke_width=2, stroke_linecap="round", stroke_linejoin="round"),
             path(f"M{fmt(cx + 14)},{fmt(cy + 2)} v-9 m-3.5,3.5 l3.5,-3.5 l3.5,3.5", fill="none", stroke=WHITE,
                  stroke_width=2, stroke_linecap="round", stroke_linejoin="round"))


def emblem_fusion(d, cx, cy):
    """Three arcs swirling into a spark: materials fused into a guardian."""
    arcs = []
    for k, colour in enumerate((GOLD, JADE_LIGHT, "#5fe0e6")):
        pts = []
        for i in range(9):
            # From the rim inwards along a third of a turn.
            a = math.radians(k * 120 + i * 15)
            r = 13 - i * 0.9
            pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
        arc = "M" + " L".join(pts)
        arcs.append(g(path(arc, fill="none", stroke=INK, stroke_width=5.5, stroke_linecap="round",
                           stroke_linejoin="round"),
                      path(arc, fill="none", stroke=colour, stroke_width=2.8, stroke_linecap="round",
                           stroke_linejoin="round")))
    return g(*arcs, icons.sparkle(cx, cy, 6, WHITE))


def emblem_evolve(d, cx, cy):
    """Two chevrons rising: a guardian grown into the next."""
    out = []
    for dy, colour in ((6, JADE), (-6, GOLD)):
        pts = f"M{fmt(cx - 13)},{fmt(cy + dy + 6)} L{fmt(cx)},{fmt(cy + dy - 6)} L{fmt(cx + 13)},{fmt(cy + dy + 6)}"
        out += [path(pts, fill="none", stroke=INK, stroke_width=8, stroke_linecap="round", stroke_linejoin="round"),
                path(pts, fill="none", stroke=colour, stroke_width=4.5, stroke_linecap="round",
                     stroke_linejoin="round")]
    return g(*out)


def emblem_gallery(d, cx, cy):
    """A framed picture of a hill under the moon: the gallery of every guardian."""
    rim = d.lin([(0, GOLD_LIGHT), (1, GOLD_DARK)])
    sky = d.lin([(0, "#34477a"), (1, "#7fa8ff")])
    return g(rect(cx - 15, cy - 12, 30, 24, 3, fill=rim, stroke=INK, stroke_width=1.8),
             rect(cx - 11, cy - 8, 22, 16, 1.5, fill=sky, stroke=INK, stroke_width=1.2),
             path(f"M{fmt(cx - 11)},{fmt(cy + 8)} L{fmt(cx - 4)},{fmt(cy)} L{fmt(cx + 1)},{fmt(cy + 4)} "
                  f"L{fmt(cx + 6)},{fmt(cy - 1)} L{fmt(cx + 11)},{fmt(cy + 8)} Z", fill=JADE_DARK),
             circle(cx + 6, cy - 4, 2.5, fill="#fff3c0"))
