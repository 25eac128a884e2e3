"""The result screens' atlas "resultscreen": the victory and defeat titles, and the two side pieces
that frame the lower half of the screen (a clan banner on its pole over a lit stone lantern, at
(0, 306) and, mirrored, at (720, 306)), and the ribbon under the level-up word."""
import fx
import lettering
from places import stone_lantern
from svg import (Draw, circle, ellipse, g, path, rect, CYAN_LIGHT, GOLD, GOLD_DARK, GOLD_LIGHT, INDIGO, INDIGO_DARK, INK,
                 RED, RED_DARK, SILVER, SILVER_DARK, WHITE, WOOD, WOOD_DARK)

SIDE_W, SIDE_H = 240, 334


def victory():
    d = Draw()
    w, h = 520, 150
    d.add(fx.oval_glow(d, w / 2, h / 2, w * 0.48, h * 0.48, GOLD_LIGHT, 0.45))
    d.add(lettering.ribbon(d, 80, 48, w - 160, 58, RED, RED_DARK))
    d.add(lettering.word(d, "VICTORY", w / 2, 70, 78, lettering.GOLD_WORD))
    for x, y, r in ((58, 34, 11), (470, 30, 13), (440, 122, 8), (88, 118, 7), (260, 14, 7)):
        d.add(fx.sparkle(x, y, r, WHITE, 0.9), fx.sparkle(x, y, r * 0.5, GOLD_LIGHT))
    return d.sprite("txt_victory", w, h, "gold VICTORY on a red ribbon, sparkles")


def defeat():
    d = Draw()
    w, h = 460, 150
    d.add(lettering.ribbon(d, 76, 50, w - 152, 56, "#4a4e64", "#23263a", SILVER_DARK))
    # A tear in the ribbon.
    d.add(path("M300,50 L292,64 L304,72 L296,84", fill="none", stroke=INK, stroke_width=2.5, stroke_linejoin="round"))
    d.add(lettering.word(d, "DEFEAT", w / 2, 72, 76, [(0, WHITE), (0.45, SILVER), (1, "#6a7a98")]))
    return d.sprite("txt_defeat", w, h, "silver DEFEAT on a torn slate ribbon")


def level_up_ribbon():
    """The ribbon under the quest result's LEVEL UP: the game sets the word on it letter by
    letter (cyan text fields), so the ribbon carries no text, only a soft glow and sparkles."""
    d = Draw()
    w, h = 540, 110
    d.add(fx.oval_glow(d, w / 2, h / 2, w * 0.48, h * 0.46, CYAN_LIGHT, 0.35))
    # The body spans the eight letters (390 points) with room at both ends.
    d.add(lettering.ribbon(d, 60, 30, w - 120, 52, INDIGO, INDIGO_DARK))
    for x, y, r in ((30, 30, 9), (508, 26, 11), (480, 96, 7), (56, 92, 6)):
        d.add(fx.sparkle(x, y, r, WHITE, 0.9), fx.sparkle(x, y, r * 0.5, CYAN_LIGHT))
    return d.sprite("lvup_ribbon", w, h, "an indigo ribbon with a cyan glow, for the level-up word")


def side(name, cloth, cloth_dark, crest):
    """A clan banner hanging from a pole with a gold finial, a stone lantern lit at its foot, on a
    patch of ground that fades out towards the screen's middle."""
    d = Draw()
    ground = d.lin([(0, "#000000", 0), (0.4, "#1a120c", 0.55), (1, "#1a120c", 0.85)])
    d.add(path(f"M0,{SIDE_H - 70} C80,{SIDE_H - 86} 170,{SIDE_H - 80} {SIDE_W},{SIDE_H - 60} L{SIDE_W},{SIDE_H} L0,{SIDE_H} Z",
               fill=ground))
    pole_x = 58
    d.add(rect(pole_x - 5, 20, 10, SIDE_H - 40, 3, fill=WOOD, stroke=INK, stroke_width=2),
          rect(pole_x - 2, 24, 3, SIDE_H - 48, fill="#b07a42", opacity="0.7"),
          circle(pole_x, 16, 10, fill=GOLD, stroke=INK, stroke_width=2), circle(pole_x - 3, 13, 3, fill=GOLD_LIGHT),
          rect(pole_x, 40, 120, 8, 2, fill=WOOD_DARK, stroke=INK, stroke_width=2))
    cloth_fill = d.lin([(0, cloth), (1, cloth_dark)], 0, 0, 1, 0)
    d.add(path(f"M{pole_x + 8},48 L{pole_x + 112},48 L{pole_x + 112},212 L{pole_x + 60},190 L{pole_x + 8},212 Z",
               fill=cloth_fill, stroke=INK, stroke_width=2.2, stroke_linejoin="round"),
          path(f"M{pole_x + 16},56 L{pole_x + 104},56 L{pole_x + 104},198 L{pole_x + 60},180 L{pole_x + 16},198 Z",
               fill="none", stroke=GOLD, stroke_width=1.6, stroke_opacity=0.85))
    # The crest: a ring with a three-point flame, gold on the cloth.
    cx, cy = pole_x + 60, 112
    d.add(circle(cx, cy, 30, fill="none", stroke=crest, stroke_width=5),
          path(f"M{cx},{cy - 22} C{cx + 12},{cy - 6} {cx + 14},{cy + 8} {cx},{cy + 20} "
               f"C{cx - 14},{cy + 8} {cx - 12},{cy - 6} {cx},{cy - 22} Z", fill=crest),
          circle(cx, cy + 6, 6, fill=cloth_dark))
    for k in range(4):
        x = pole_x + 20 + k * 26
        d.add(path(f"M{x},212 L{x},222", stroke=GOLD_DARK, stroke_width=2), circle(x, 225, 3, fill=GOLD))
    d.add(stone_lantern(d, 168, SIDE_H - 30, 1.5))
    d.add(ellipse(168, SIDE_H - 26, 40, 7, fill="#000000", opacity="0.35"))
    return d.sprite(name, SIDE_W, SIDE_H, "clan banner on a pole over a lit stone lantern")


def sprites():
    left = side("charbg_left", RED, RED_DARK, GOLD)
    right = side("charbg_right", INDIGO, INDIGO_DARK, GOLD)
    # The right piece is the left one's mirror image, so both lean in towards the middle.
    right.body = g(right.body, transform=f"translate({SIDE_W} 0) scale(-1 1)")
    right.description = "the same, mirrored, in indigo"
    return [victory(), defeat(), left, right, level_up_ribbon()]
