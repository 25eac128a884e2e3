"""The battle screen's layout "VazavUvode.BattleScene" (in UIMain.svg): the holder of the battle
background, the status plate of the acting unit at the top left (name, level, HP and CP with their
bars), the round menu buttons at the top right, and the bottom bar with the unit's face medallion,
the round sockets the skill icons sit in and the auto button.

The field itself (x 30 to 930, y 90 to 540 on the stage) is drawn by the game: the layout keeps
clear of it. The skill bar's icons stand from x 160 at y 555, 88 apart; the used-skill display
shows at the top between x 285 and 880 for a moment, over the plate's free middle."""
import math

import svg
from svg import (circle, fmt, g, line, path, poly, rect, text, INK, GOLD, GOLD_DARK, GOLD_LIGHT, NIGHT, NIGHT_DARK,
                 PARCH, RED, RED_DARK, RED_LIGHT, SKY, SKY_DARK, JADE_LIGHT, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT)

from movie import field, shape
from ui import bar_fill, glyph_gear, glyph_help, inset, placeholder, round_button

LAYOUT = "VazavUvode.BattleScene"
BUTTON = 56
# The skill bar of the game: icons 83 wide, 5 apart, from x 160 at y 555.
BAR_X, BAR_Y, ICON, GAP, SOCKETS = 160, 555, 83, 5, 8
HEAD_X, HEAD_Y = 52, 554


def glyph_quit(c):
    """A retreat: a white flag on a pole."""
    pole = f"M{fmt(c - 9)},{fmt(c + 15)} L{fmt(c - 9)},{fmt(c - 15)}"
    flag = (f"M{fmt(c - 8)},{fmt(c - 14)} C{fmt(c)},{fmt(c - 19)} {fmt(c + 5)},{fmt(c - 9)} {fmt(c + 14)},{fmt(c - 13)} "
            f"L{fmt(c + 14)},{fmt(c + 1)} C{fmt(c + 5)},{fmt(c + 5)} {fmt(c)},{fmt(c - 5)} {fmt(c - 8)},{fmt(c)} Z")
    return g(path(pole, stroke=INK, stroke_width=7, stroke_linecap="round"),
             path(pole, stroke=PARCH, stroke_width=3.5, stroke_linecap="round"),
             path(flag, fill=WHITE, stroke=INK, stroke_width=2, stroke_linejoin="round"))


def glyph_auto(c):
    """Auto battle: "AUTO" between two arrows that chase each other round the rim."""
    r = 19
    arcs, heads = [], []
    for start in (205, 25):
        a0, a1 = math.radians(start), math.radians(start + 115)
        arcs.append(f"M{fmt(c + r * math.cos(a0))},{fmt(c + r * math.sin(a0))} "
                    f"A{r},{r} 0 0 1 {fmt(c + r * math.cos(a1))},{fmt(c + r * math.sin(a1))}")
        tip = (c + r * math.cos(a1), c + r * math.sin(a1))
        t = (-math.sin(a1), math.cos(a1))
        n = (math.cos(a1), math.sin(a1))
        heads.append(poly([(tip[0] + 6 * t[0], tip[1] + 6 * t[1]), (tip[0] + 5 * n[0], tip[1] + 5 * n[1]),
                           (tip[0] - 5 * n[0], tip[1] - 5 * n[1])], fill=GOLD_LIGHT, stroke=INK, stroke_width=1.2,
                          stroke_linejoin="round"))
    ring = "".join(path(a, fill="none", stroke=INK, stroke_width=6, stroke_linecap="round") for a in arcs)
    ring += "".join(path(a, fill="none", stroke=GOLD_LIGHT, stroke_width=3, stroke_linecap="round") for a in arcs)
    return g(ring, *heads,
             text(c, c + 5, "AUTO", 14, fill=WHITE, font_weight="bold", text_anchor="middle", stroke=INK,
                  stroke_width=0.8))


def glyph_chat(c):
    """A speech bubble with three dots."""
    bubble = (f"M{fmt(c - 14)},{fmt(c - 11)} L{fmt(c + 14)},{fmt(c - 11)} Q{fmt(c + 18)},{fmt(c - 11)} "
              f"{fmt(c + 18)},{fmt(c - 7)} L{fmt(c + 18)},{fmt(c + 5)} Q{fmt(c + 18)},{fmt(c + 9)} {fmt(c + 14)},{fmt(c + 9)} "
              f"L{fmt(c - 4)},{fmt(c + 9)} L{fmt(c - 11)},{fmt(c + 16)} L{fmt(c - 10)},{fmt(c + 9)} L{fmt(c - 14)},{fmt(c + 9)} "
              f"Q{fmt(c - 18)},{fmt(c + 9)} {fmt(c - 18)},{fmt(c + 5)} L{fmt(c - 18)},{fmt(c - 7)} "
              f"Q{fmt(c - 18)},{fmt(c - 11)} {fmt(c - 14)},{fmt(c - 11)} Z")
    dots = "".join(circle(c + dx, c - 1, 2.6, fill=WOOD_DARK) for dx in (-8, 0, 8))
    return g(path(bubble, fill=PARCH, stroke=INK, stroke_width=2, stroke_linejoin="round"), dots)


def glyph_big(glyph, scale):
    """A glyph of the status bar's 40-point buttons, grown to the battle's larger ones."""
    def draw(c):
        return g(glyph(c / scale), transform=f"scale({fmt(scale)})")
    return draw


def at_own_origin(markup, name, x, y):
    """A picture drawn in stage points, its origin moved to the top-left of its drawing, so that
    it takes touches only where it is."""
    return shape(g(markup, transform=f"translate({fmt(-x)} {fmt(-y)})"), name=name, x=x, y=y)


def shade_bands(movie):
    """"bg": black bands under the top plate and the bottom bar, fading towards the field; the game
    shows them at 30 %, so the background picture darkens a little where the interface stands."""
    d = movie.draw()
    top = d.lin([(0, "#000000", 1), (0.7, "#000000", 0.8), (1, "#000000", 0)])
    bottom = d.lin([(0, "#000000", 0), (0.3, "#000000", 0.8), (1, "#000000", 1)])
    d.add(rect(0, 0, 960, 110, fill=top), rect(0, 520, 960, 120, fill=bottom))
    return shape(movie.take(d), name="bg", x=0, y=0)


def status_plate(movie):
    """The acting unit's plate: a name recess, "Lv", and the HP and CP rows with their tracks."""
    d = movie.draw()
    wood = d.lin([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    d.add(rect(6, 4, 272, 84, 12, fill=wood, stroke=INK, stroke_width=2),
          rect(9, 7, 266, 78, 10, fill="none", stroke=GOLD_LIGHT, stroke_width=1, stroke_opacity=0.35),
          inset(d, 13, 9, 258, 28, 8),
          text(203, 30, "Lv", 16, fill=GOLD, font_weight="bold"))
    for label, y, colour in (("HP", 42, RED_LIGHT), ("CP", 63, SKY)):
        d.add(inset(d, 13, y - 1, 258, 21, 8),
              text(18, y + 15, label, 16, fill=colour, font_weight="bold", stroke=INK, stroke_width=0.7),
              rect(46, y + 3, 150, 13, 6.5, fill="#120b06", stroke=INK, stroke_width=1.5))
    return at_own_origin(movie.take(d), "statusPlate", 5, 3)


def bottom_bar(movie):
    """The skill bar's wooden plank: the face medallion, a round socket for each skill and a
    socket for the auto button."""
    d = movie.draw()
    wood = d.lin([(0, WOOD_LIGHT), (0.35, WOOD), (1, WOOD_DARK)])
    d.add(rect(-2, 546, 964, 100, 10, fill=wood, stroke=INK, stroke_width=2),
          line(0, 551, 960, 551, stroke=GOLD, stroke_width=2, stroke_opacity=0.8))
    rim = d.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
    d.add(rect(HEAD_X - 5, HEAD_Y - 5, ICON + 10, ICON + 10, 14, fill=rim, stroke=INK, stroke_width=2),
          rect(HEAD_X - 1, HEAD_Y - 1, ICON + 2, ICON + 2, 10, fill=NIGHT_DARK, stroke=INK, stroke_width=1.5))
    well = d.rad([(0, NIGHT), (0.8, NIGHT_DARK), (1, "#120b06")], cx=0.5, cy=0.4, r=0.6)
    for k in range(SOCKETS):
        cx = BAR_X + ICON / 2 + k * (ICON + GAP)
        cy = BAR_Y + ICON / 2
        d.add(circle(cx, cy + 1.5, 45, fill="#2a170b", stroke=INK, stroke_width=2),
              circle(cx, cy, 44, fill=well, stroke=INK, stroke_width=2),
              circle(cx, cy, 40, fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.55))
    d.add(circle(908, 596, 36, fill="#2a170b", stroke=INK, stroke_width=2),
          circle(908, 596, 33, fill=well, stroke=GOLD, stroke_width=1.2, stroke_opacity=0.55))
    return at_own_origin(movie.take(d), "barPlate", 0, 545)


def battle_scene(movie):
    """VazavUvode.BattleScene, laid out on the 960 x 640 stage."""
    # Ids need only be unique within a file: the movies written after this one keep theirs.
    first_id = svg._next_id[0]
    big = BUTTON / 40
    children = [
        placeholder("posBackground", 0, 0, 960, 640),
        shade_bands(movie),
        status_plate(movie),
        bottom_bar(movie),
        field("charname", 20, 11, 178, 24, "Ninja", size=20, colour=WHITE),
        # The numbers end 11 points inside their recesses: right-aligned digits stay off the rim.
        field("level", 214, 11, 46, 24, "1", size=20, colour="#ffe9a0", bold=True, align="right"),
        bar_fill(movie, "hpBar", 48, 47, 146, 9, "#ff9a6a", "#c8341e"),
        field("hp", 200, 42, 60, 20, "100", size=16, colour=WHITE, align="right"),
        bar_fill(movie, "cpBar", 48, 68, 146, 9, "#8fd6ff", "#2f7fc0"),
        field("cp", 200, 63, 60, 20, "50", size=16, colour=WHITE, align="right"),
        round_button(movie, "btnChat", 688, 14, glyph_chat, size=BUTTON),
        round_button(movie, "btnHelp", 756, 14, glyph_big(glyph_help, big), size=BUTTON),
        round_button(movie, "btnOption", 824, 14, glyph_big(glyph_gear, big), size=BUTTON),
        round_button(movie, "btnQuit", 892, 14, glyph_quit, size=BUTTON),
        placeholder("posHead", HEAD_X, HEAD_Y, ICON, ICON),
        round_button(movie, "btnAuto", 880, 568, glyph_auto, size=BUTTON),
    ]
    movie.symbol(LAYOUT, children)
    svg._next_id[0] = first_id


def doc_row():
    """The row of docs/movies.md for the layout."""
    return ("| `VazavUvode.BattleScene` | UIMain.svg | `posBackground` (960 x 640, the background picture), `bg` "
            "(image: dark bands under the top plate and the bottom bar, shown at 30 %), `statusPlate`, `barPlate` "
            "(images: the status plate, the bottom bar with the face medallion and eight round skill sockets from "
            "x 160, 88 apart, and the auto socket), text fields `charname`, `level`, `hp`, `cp`; images `hpBar`, "
            "`cpBar` (fills 146 wide, scaled from their left edge); `posHead` (83 x 83 at 52, 554); round 56 x 56 "
            "buttons `btnChat` (hidden by the game), `btnHelp`, `btnOption`, `btnQuit` at the top right and "
            "`btnAuto` at the bottom right | the battle scene's layout |")
