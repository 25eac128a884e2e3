"""Interface symbols of the "UIMain" movie: the village status bar, the account-merge offer and the
battle's target marker.

Each direct child of a symbol becomes one display object when the game converts the symbol:
shapes become images (or buttons when their name begins with "btn", empty placeholders when it
begins with "pos"), text fields become game text fields with the font size, colour and alignment
given here. Every drawn child has its origin at the top-left corner of its drawing, so the place
the converter gives it is the place it was drawn at."""
import math

from svg import circle, fmt, g, line, path, poly, rect, text, INK, GOLD, GOLD_DARK, GOLD_LIGHT, JADE_LIGHT, \
    NIGHT, NIGHT_DARK, PARCH, RED, RED_DARK, RED_LIGHT, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT

import controls
import icons
from movie import field, shape

OUT = dict(stroke=INK, stroke_width=2, stroke_linejoin="round")


def placeholder(name, x, y, w, h):
    """An empty frame that code fills (a "pos" child): only its place counts."""
    return shape(rect(0, 0, w, h, fill="none"), name=name, x=x, y=y)


def inset(d, x, y, w, h, r=10):
    """A dark recess in a wooden plate."""
    fill = d.lin([(0, NIGHT_DARK), (1, NIGHT)])
    return g(rect(x, y, w, h, r, fill=fill, stroke=INK, stroke_width=1.5),
             rect(x + 2, y + 2, w - 4, h - 4, r - 2, fill="none", stroke=GOLD, stroke_width=1, stroke_opacity=0.45))


def round_button(movie, name, x, y, glyph, size=40):
    """A round wooden button with a light glyph, for the bar's small buttons."""
    d = movie.draw()
    c = size / 2
    face = d.rad([(0, WOOD_LIGHT), (0.7, WOOD), (1, WOOD_DARK)], cx=0.4, cy=0.3, r=0.75)
    d.add(circle(c, c + 1.5, c - 1.5, fill="#2a170b", stroke=INK, stroke_width=2),
          circle(c, c, c - 1.5, fill=face, stroke=INK, stroke_width=2),
          circle(c, c, c - 5, fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.7),
          glyph(c))
    return shape(movie.take(d), name=name, x=x, y=y)


def glyph_plus(c):
    k = c * 0.45
    cross = f"M{fmt(c - k)},{fmt(c)} L{fmt(c + k)},{fmt(c)} M{fmt(c)},{fmt(c - k)} L{fmt(c)},{fmt(c + k)}"
    return g(path(cross, stroke=INK, stroke_width=9, stroke_linecap="round"),
             path(cross, stroke="#ffffff", stroke_width=4.5, stroke_linecap="round"))


def glyph_gear(c):
    teeth = []
    for i in range(8):
        teeth.append(f"rotate({i * 45} {fmt(c)} {fmt(c)})")
    tooth = "".join(rect(c - 3, c - 13, 6, 7, 1, fill=PARCH, transform=t) for t in teeth)
    return g(tooth, circle(c, c, 9, fill=PARCH, stroke=INK, stroke_width=1.2), circle(c, c, 3.6, fill=WOOD_DARK))


def glyph_help(c):
    return text(c, c + 7.5, "?", 22, fill=PARCH, font_weight="bold", text_anchor="middle", stroke=INK,
                stroke_width=0.8)


def glyph_fullscreen(c):
    k, a = 10, 5
    corners = []
    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        x, y = c + sx * k, c + sy * k
        corners.append(f"M{fmt(x)},{fmt(y - sy * a)} L{fmt(x)},{fmt(y)} L{fmt(x - sx * a)},{fmt(y)}")
    p = " ".join(corners)
    return g(path(p, fill="none", stroke=INK, stroke_width=6, stroke_linecap="round", stroke_linejoin="round"),
             path(p, fill="none", stroke=PARCH, stroke_width=3, stroke_linecap="round", stroke_linejoin="round"))


def bar_fill(movie, name, x, y, w, h, top, bottom):
    """A progress fill whose code-set horizontal scale grows it from its left edge."""
    d = movie.draw()
    fill = d.lin([(0, top), (1, bottom)])
    d.add(rect(0, 0, w, h, h / 2, fill=fill),
          rect(2, 1, w - 4, h * 0.4, h * 0.2, fill="#ffffff", fill_opacity=0.35))
    return shape(movie.take(d), name=name, x=x, y=y)


def status_bar(movie):
    """UIMain.StatusBar: the village's top bar, 960 wide."""
    d = movie.draw()
    wood = d.lin([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    d.add(rect(-2, -4, 964, 68, 8, fill=wood, stroke=INK, stroke_width=2),
          line(0, 60, 960, 60, stroke=GOLD, stroke_width=2, stroke_opacity=0.8))
    # The head medallion hangs below the bar.
    rim = d.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
    d.add(rect(3, 3, 94, 94, 14, fill=rim, stroke=INK, stroke_width=2),
          rect(8, 8, 84, 84, 10, fill=NIGHT_DARK, stroke=INK, stroke_width=1.5))
    # Name, level and experience.
    d.add(inset(d, 104, 5, 236, 52),
          text(113, 50, "Lv", 15, fill=GOLD, font_weight="bold"),
          rect(188, 37, 146, 16, 8, fill="#120b06", stroke=INK, stroke_width=1.5))
    # Stamina: a bolt badge, the bar track.
    d.add(inset(d, 350, 5, 252, 52),
          icons.round_badge(d, 377, 31, 20, "#7fc4ff", "#5aa2e0", "#245f9a"),
          poly(icons.bolt_path(377, 31, 15), fill="#ffd84a", stroke=INK, stroke_width=2, stroke_linejoin="round"),
          rect(404, 36, 150, 16, 8, fill="#120b06", stroke=INK, stroke_width=1.5))
    # Gold and jade.
    d.add(inset(d, 612, 5, 166, 52), icons.coin(d, 640, 30, 18),
          inset(d, 786, 5, 168, 52), icons.gem(d, 814, 30, 18))
    bg = shape(movie.take(d), name="bg", x=0, y=0)

    children = [
        bg,
        placeholder("posHead", 9, 9, 83, 83),
        field("charname", 112, 6, 222, 28, "Ninja", size=20, colour="#ffffff"),
        field("level", 134, 32, 50, 26, "1", size=18, colour="#ffe9a0", bold=True),
        bar_fill(movie, "xpBar", 190, 39, 142, 12, "#ff9a6a", "#c8341e"),
        field("xp", 188, 35, 146, 22, "0 / 100", size=13, colour="#ffffff", align="center"),
        bar_fill(movie, "staminaBar", 406, 38, 146, 12, "#9af0c3", "#1f8a57"),
        field("stamina", 404, 6, 150, 28, "30/30", size=18, colour="#ffffff", align="center"),
        round_button(movie, "btnStamina", 558, 11, glyph_plus),
        field("gold", 662, 14, 108, 32, "0", size=22, colour="#ffe9a0", align="right"),
        field("jade", 836, 14, 110, 32, "0", size=22, colour=JADE_LIGHT, align="right"),
        round_button(movie, "btnFullscreen", 822, 66, glyph_fullscreen),
        round_button(movie, "btnOption", 868, 66, glyph_gear),
        round_button(movie, "btnHelp", 914, 66, glyph_help),
    ]
    movie.symbol("UIMain.StatusBar", children)


def lacquer(movie, name, x, y, colours, w=150, h=56):
    """A label button like the common "btn" and "btn_red" (150 x 56 unless told); code sets its label."""
    sprite = controls.lacquer_button(name, w, h, colours, "")
    movie.defs.extend(sprite.defs)
    return shape(sprite.body, name=name, x=x, y=y)


def merge_account(movie):
    """UIMain.Popup.MergeAccount: three account rows (kept, given up, result) and two buttons,
    laid out on the 960 x 640 stage; the panel background goes into posBackground."""
    children = [placeholder("posBackground", 14, 40, 932, 560),
                field("title", 130, 60, 700, 42, "Link accounts", size=28, colour="#ffe9a0", align="center",
                      bold=True)]
    labels = ["This account stays", "This account is given up", "After linking"]
    d = movie.draw()
    rows = []
    for i in range(3):
        y = 112 + i * 132
        plate = d.lin([(0, "#3a281c"), (1, "#24170f")])
        rows.append(g(rect(60, y, 840, 120, 12, fill=plate, stroke=INK, stroke_width=2),
                      rect(63, y + 3, 834, 114, 10, fill="none", stroke=GOLD, stroke_width=1, stroke_opacity=0.5),
                      # Recesses where the account icons and the head icon go.
                      rect(72, y + 16, 180, 87, 8, fill="#000000", fill_opacity=0.3),
                      rect(268, y + 16, 87, 87, 8, fill="#000000", fill_opacity=0.3),
                      text(372, y + 65, "ID", 15, fill=GOLD, font_weight="bold"),
                      text(372, y + 100, "Lv", 16, fill=GOLD, font_weight="bold"),
                      icons.gem(d, 620, y + 92, 11)))
    d.add(*rows)
    children.append(shape(movie.take(d), name="rows", x=0, y=0))
    for i in range(3):
        n = i + 1
        y = 112 + i * 132
        children += [
            placeholder(f"posIcon{n}", 74, y + 18, 176, 83),
            placeholder(f"posHead{n}", 270, y + 18, 83, 83),
            field(f"charname{n}", 370, y + 10, 300, 34, "Name", size=24, colour="#ffffff"),
            field(f"id{n}", 396, y + 46, 280, 26, "10000001", size=16, colour=PARCH),
            field(f"level{n}", 396, y + 78, 120, 30, "1", size=20, colour="#ffe9a0"),
            field(f"jade{n}", 636, y + 78, 140, 30, "0", size=20, colour=JADE_LIGHT),
            field(f"lbl{n}", 600, y + 10, 286, 28, labels[i], size=18, colour=GOLD, align="right"),
        ]
    children += [
        lacquer(movie, "btnConfirm", 300, 528, controls.BRONZE_FACE),
        lacquer(movie, "btnCancel", 510, 528, controls.RED_FACE),
        round_button(movie, "btnHelp", 878, 54, glyph_help),
    ]
    movie.symbol("UIMain.Popup.MergeAccount", children)


def target_icon(movie):
    """UIMain.TargetIcon: the spinning marker on a unit a chosen skill can reach. The game bakes
    its one child "icon" and turns the picture about its centre, so the reticle is round: a red
    ring broken in four, four gold arrowheads pointing in, a dashed inner ring."""
    r = 30
    c = r + 4.5  # the ring's outer edge touches the drawing's top-left corner
    arcs = []
    for i in range(4):
        a0, a1 = math.radians(i * 90 + 14), math.radians(i * 90 + 76)
        arc = (f"M{fmt(c + r * math.cos(a0))},{fmt(c + r * math.sin(a0))} "
               f"A{r},{r} 0 0 1 {fmt(c + r * math.cos(a1))},{fmt(c + r * math.sin(a1))}")
        arcs += [path(arc, fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"),
                 path(arc, fill="none", stroke=RED, stroke_width=5.5, stroke_linecap="round"),
                 path(arc, fill="none", stroke=RED_LIGHT, stroke_width=1.6, stroke_linecap="round")]
    heads = []
    for i in range(4):
        a = math.radians(i * 90 - 45)
        tip = (c + 16 * math.cos(a), c + 16 * math.sin(a))
        side = math.radians(i * 90 - 45 + 90)
        base = (c + 29 * math.cos(a), c + 29 * math.sin(a))
        pts = [tip, (base[0] + 7 * math.cos(side), base[1] + 7 * math.sin(side)),
               (base[0] - 7 * math.cos(side), base[1] - 7 * math.sin(side))]
        heads.append(poly(pts, fill=GOLD, stroke=INK, stroke_width=2, stroke_linejoin="round"))
    inner = [circle(c, c, 11, fill="none", stroke=INK, stroke_width=5),
             circle(c, c, 11, fill="none", stroke=WHITE, stroke_width=2.4, stroke_dasharray="5 4"),
             circle(c, c, 3.5, fill=RED_DARK, stroke=INK, stroke_width=1.5)]
    movie.symbol("UIMain.TargetIcon", [shape(g(*arcs, *heads, *inner), name="icon", x=0, y=0)])
