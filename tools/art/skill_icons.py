"""Skill icons (the "skill" sheets): a glyph on a disc coloured by the skill's kind, the same colours
as the skill frames (ninjutsu blue, weapon skills green, unarmed red, kado violet). The glyph comes
from the name (shuriken, dragon, fist, claw, ...), its colour from the element the name speaks of
(fire, poison, shadow, light, stone, wind, thunder); "Volley" fans three of it, "Strike" sets it
on an impact burst, "Curse" wraps it in a violet haze; a rank above 1 shows as a numbered badge
and rarity adds a silver or gold ring."""
import math

from icon_kit import C, OUTLINE, SIZE, THIN, darker, finish_words, glow, lighter, sparkles
from svg import (Draw, circle, ellipse, fmt, g, line, path, poly, rect, star_points, text, BONE, GOLD,
                 GOLD_DARK, GOLD_LIGHT, HAIR_BLACK, INDIGO, INK, JADE, JADE_DARK, JADE_LIGHT, ORANGE,
                 ORANGE_DARK, ORANGE_LIGHT, PARCH, POISON, RED, RED_DARK, RED_LIGHT, SHADOW, SILVER, STEEL,
                 TEAL_LIGHT, VIOLET, VIOLET_DARK, VIOLET_LIGHT, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT)

# Disc colours by skill type, matching the skill frames.
KIND = {1: ("ninjutsu", "#a9c6ff", "#4b6fc4", "#22346e"), 2: ("weapon", "#b6f0b8", "#3f9d57", "#1c5230"),
        3: ("unarmed", "#ffb9a0", "#c8482e", "#6e1b10"), 4: ("kado", "#e5c2ff", "#8a55c8", "#45216e")}

# Glyph colour by an element word of the name; the first found wins.
ELEMENTS = [("shadow", SHADOW), ("ghost", TEAL_LIGHT), ("wisp", TEAL_LIGHT), ("poison", POISON), ("venom", POISON),
            ("snake", POISON), ("serpent", JADE_LIGHT), ("fire", ORANGE), ("flame", ORANGE), ("dragon", RED_LIGHT),
            ("oil", ORANGE), ("breath", ORANGE_LIGHT), ("thunder", GOLD_LIGHT), ("spark", GOLD_LIGHT),
            ("light", GOLD_LIGHT), ("glow", GOLD_LIGHT), ("sacred", GOLD_LIGHT), ("heal", JADE_LIGHT),
            ("stone", STEEL), ("rock", WOOD_LIGHT), ("quake", WOOD_LIGHT), ("iron", STEEL), ("wind", TEAL_LIGHT),
            ("gust", TEAL_LIGHT), ("pumpkin", ORANGE), ("bone", BONE), ("moon", GOLD_LIGHT), ("hex", VIOLET_LIGHT),
            ("smoke", SILVER), ("root", WOOD_LIGHT), ("toad", JADE_LIGHT), ("monkey", WOOD_LIGHT)]

STYLE = dict(stroke=INK, stroke_width=2, stroke_linejoin="round", stroke_linecap="round")


def _g(fill, *parts, **kw):
    return g(*parts, fill=fill, **STYLE, **kw)


def placed(glyph, scale, dx=0, dy=0):
    """A glyph scaled about the centre and moved by (dx, dy)."""
    return g(glyph, transform=f"translate({fmt(C + dx)},{fmt(C + dy)}) scale({fmt(scale)}) translate({-C},{-C})")


# ---------------------------------------------------------------- glyphs: each centred on (C, C)


def shuriken(c):
    pts = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        rr = 15 if i % 2 == 0 else 5
        pts.append((C + rr * math.cos(a), C + rr * math.sin(a)))
    return _g(c, poly(pts), circle(C, C, 3, fill=darker(c, 0.5)))


def kunai(c):
    return g(_g(c, path(f"M{C},{C - 17} C{C + 5},{C - 9} {C + 6},{C - 2} {C + 4},{C + 3} L{C - 4},{C + 3} "
                        f"C{C - 6},{C - 2} {C - 5},{C - 9} {C},{C - 17} Z")),
             rect(C - 2.5, C + 3, 5, 10, 1, fill=RED_DARK, **STYLE),
             circle(C, C + 16, 3.2, fill="none", stroke=INK, stroke_width=4),
             circle(C, C + 16, 3.2, fill="none", stroke=c, stroke_width=1.8), transform=f"rotate(45 {C} {C})")


def blade(c):
    return g(_g(c, path(f"M{C},{C - 19} L{C + 3.5},{C - 14} L{C + 3.5},{C + 6} L{C - 3.5},{C + 6} L{C - 3.5},{C - 14} Z")),
             rect(C - 8, C + 6, 16, 3.5, 1, fill=GOLD, **THIN), rect(C - 2.5, C + 9.5, 5, 9, 1, fill=INDIGO, **THIN),
             transform=f"rotate(45 {C} {C})")


def hammer(c):
    return g(rect(C - 2, C - 8, 4, 28, 1.5, fill=WOOD, **STYLE),
             _g(c, rect(C - 12, C - 18, 24, 12, 2.5)),
             line(C - 6, C - 18, C - 6, C - 6, stroke=INK, stroke_width=1.2),
             line(C + 6, C - 18, C + 6, C - 6, stroke=INK, stroke_width=1.2), transform=f"rotate(-35 {C} {C})")


def hex_eye(c):
    return g(_g(c, path(f"M{C - 17},{C} Q{C},{C - 14} {C + 17},{C} Q{C},{C + 14} {C - 17},{C} Z")),
             circle(C, C, 6, fill=VIOLET_DARK, stroke=INK, stroke_width=1.5), circle(C, C, 2.4, fill=c),
             path(f"M{C - 12},{C - 12} L{C - 8},{C - 8} M{C + 12},{C - 12} L{C + 8},{C - 8} M{C},{C - 17} L{C},{C - 11} "
                  f"M{C - 12},{C + 12} L{C - 8},{C + 8} M{C + 12},{C + 12} L{C + 8},{C + 8}", stroke=c, stroke_width=2))


def fist(c):
    return _g(c, rect(C - 11, C - 8, 22, 17, 5),
              path(f"M{C - 5},{C - 8} V{C - 1} M{C + 1},{C - 8} V{C - 1} M{C + 7},{C - 8} V{C - 1}", fill="none"),
              rect(C - 15, C - 3, 8, 11, 3.5), rect(C - 7, C + 9, 14, 8, 2))


def palm(c):
    fingers = "".join(f"M{C + x},{C - 2} L{C + x},{C - 2 - h} " for x, h in ((-7, 9), (-2.5, 12), (2, 12), (6.5, 9)))
    return g(path(fingers, stroke=INK, stroke_width=6.5, stroke_linecap="round"),
             path(fingers, stroke=c, stroke_width=3.6, stroke_linecap="round"),
             _g(c, path(f"M{C - 10},{C - 2} L{C + 9},{C - 2} L{C + 9},{C + 10} Q{C},{C + 18} {C - 10},{C + 10} Z")),
             path(f"M{C - 10},{C + 2} L{C - 16},{C - 4}", stroke=INK, stroke_width=6.5, stroke_linecap="round"),
             path(f"M{C - 10},{C + 2} L{C - 16},{C - 4}", stroke=c, stroke_width=3.6, stroke_linecap="round"),
             path(f"M{C - 0.5},{C + 1} V{C + 11} M{C - 5.5},{C + 6} H{C + 4.5}", stroke=JADE, stroke_width=2.6))


def kick(c):
    return g(_g(c, path(f"M{C - 14},{C - 16} L{C - 4},{C - 16} L{C - 2},{C + 2} L{C + 14},{C + 4} Q{C + 18},{C + 10} "
                        f"{C + 12},{C + 12} L{C - 8},{C + 12} Q{C - 14},{C + 8} {C - 12},{C - 2} Z")),
             path(f"M{C + 16},{C - 12} L{C + 8},{C - 6} M{C + 18},{C - 4} L{C + 10},{C - 1}", stroke=c, stroke_width=2.4),
             path(f"M{C - 18},{C - 20} q8,-6 16,0", fill="none", stroke=GOLD_LIGHT, stroke_width=2))


def arm(c):
    return _g(c, path(f"M{C - 16},{C + 14} L{C - 14},{C - 2} Q{C - 12},{C - 8} {C - 4},{C - 8} L{C - 4},{C - 14} "
                      f"Q{C - 2},{C - 20} {C + 6},{C - 18} Q{C + 10},{C - 16} {C + 8},{C - 10} L{C + 2},{C - 6} "
                      f"Q{C + 16},{C - 8} {C + 16},{C + 4} Q{C + 14},{C + 14} {C + 2},{C + 14} Z"),
              path(f"M{C - 4},{C - 4} Q{C + 4},{C - 2} {C + 8},{C + 4}", fill="none", stroke=INK, stroke_width=1.4))


def arrow(c):
    return g(path(f"M{C - 14},{C + 14} L{C + 10},{C - 10}", stroke=INK, stroke_width=5),
             path(f"M{C - 14},{C + 14} L{C + 10},{C - 10}", stroke=c, stroke_width=2.5),
             _g(c, poly([(C + 16, C - 16), (C + 3, C - 11), (C + 11, C - 3)])),
             _g(c, path(f"M{C - 14},{C + 14} L{C - 18},{C + 8} L{C - 12},{C + 8} Z M{C - 14},{C + 14} L{C - 8},{C + 18} "
                        f"L{C - 8},{C + 12} Z")))


def staff(c):
    return g(rect(C - 2.6, C - 20, 5.2, 40, 2.5, fill=c, **STYLE),
             rect(C - 3.6, C - 20, 7.2, 6, 1.5, fill=GOLD, **THIN), rect(C - 3.6, C + 14, 7.2, 6, 1.5, fill=GOLD, **THIN),
             path(f"M{C - 14},{C - 10} q-4,10 0,20 M{C + 14},{C - 10} q4,10 0,20", fill="none", stroke=WHITE,
                  stroke_width=2, stroke_opacity=0.8), transform=f"rotate(35 {C} {C})")


def long_blade(c):
    return g(_g(c, path(f"M{C},{C - 22} C{C + 3},{C - 10} {C + 3},{C + 6} {C + 2},{C + 10} L{C - 2},{C + 10} "
                        f"C{C - 1},{C + 4} {C - 1},{C - 10} {C},{C - 22} Z")),
             ellipse(C, C + 11, 5, 1.8, fill=GOLD, **THIN), rect(C - 2, C + 12, 4, 10, 1, fill=SHADOW, **THIN),
             transform=f"rotate(45 {C} {C})")


def two_blades(c):
    one = lambda a: g(_g(c, path(f"M{C},{C - 20} C{C + 4},{C - 10} {C + 4},{C + 2} {C + 2},{C + 6} L{C - 2},{C + 6} "
                                 f"C{C - 1},{C} {C - 1},{C - 10} {C},{C - 20} Z")),
                      ellipse(C, C + 7, 4.5, 1.7, fill=GOLD, **THIN), rect(C - 2, C + 8, 4, 9, 1, fill=RED_DARK, **THIN),
                      transform=f"rotate({a} {C} {C})")
    return g(one(-35), one(35))


def slash(c):
    return g(path(f"M{C - 18},{C + 12} Q{C - 4},{C - 20} {C + 20},{C - 14} Q{C},{C - 10} {C - 18},{C + 12} Z",
                  fill=c, **STYLE),
             path(f"M{C - 12},{C + 16} Q{C + 2},{C - 8} {C + 20},{C - 4}", fill="none", stroke=c, stroke_width=2,
                  stroke_opacity=0.8))


def dash(c):
    return g(path(f"M{C - 18},{C - 6} H{C - 6} M{C - 20},{C} H{C - 4} M{C - 18},{C + 6} H{C - 6}", stroke=c,
                  stroke_width=2.4), g(blade(c), transform=f"translate(6,0)"))


def quick_draw(c):
    return g(g(rect(C - 4, C - 4, 8, 24, 2, fill=SHADOW, **STYLE), rect(C - 5, C - 6, 10, 3, 1, fill=GOLD, **THIN),
               _g(c, path(f"M{C - 2},{C - 6} L{C - 2},{C - 20} Q{C + 2},{C - 14} {C + 2},{C - 6} Z")),
               transform=f"rotate(40 {C} {C})"),
             path(f"M{C + 6},{C - 18} L{C + 18},{C - 8} M{C + 10},{C - 20} L{C + 16},{C - 14}", stroke=WHITE,
                  stroke_width=2))


def wind(c):
    swirl = (f"M{C - 16},{C - 6} L{C + 4},{C - 6} A6,6 0 1 0 {C - 2},{C - 12} M{C - 16},{C + 2} L{C + 10},{C + 2} "
             f"A6,6 0 1 1 {C + 4},{C + 8} M{C - 12},{C + 10} L{C - 2},{C + 10}")
    return g(path(swirl, fill="none", stroke=INK, stroke_width=7), path(swirl, fill="none", stroke=c, stroke_width=3.4))


def cutter(c):
    return g(wind(c), path(f"M{C + 4},{C - 20} Q{C + 20},{C - 12} {C + 18},{C + 8} Q{C + 14},{C - 8} {C + 4},{C - 20} Z",
                           fill=WHITE, **THIN))


def flame(c):
    return _g(c, path(f"M{C},{C - 19} C{C + 14},{C - 5} {C + 14},{C + 5} {C + 10},{C + 11} C{C + 6},{C + 17} "
                      f"{C - 6},{C + 17} {C - 10},{C + 11} C{C - 14},{C + 3} {C - 8},{C - 5} {C - 4},{C - 9} "
                      f"C{C - 4},{C - 3} {C},{C - 1} {C + 2},{C - 3} C{C + 4},{C - 9} {C + 2},{C - 13} {C},{C - 19} Z"),
              path(f"M{C},{C + 3} C{C + 5},{C + 7} {C + 4},{C + 12} {C},{C + 13} C{C - 4},{C + 12} {C - 5},{C + 7} "
                   f"{C},{C + 3} Z", fill=lighter(c, 0.6), stroke="none"))


def fireball(c):
    return g(path(f"M{C + 14},{C - 14} C{C + 4},{C - 16} {C - 6},{C - 10} {C - 12},{C - 2}", fill="none", stroke=c,
                  stroke_width=3, stroke_opacity=0.7),
             circle(C - 2, C + 4, 10, fill=c, **STYLE), circle(C - 4, C + 2, 4.5, fill=lighter(c, 0.6)),
             path(f"M{C + 4},{C - 6} L{C + 16},{C - 18} M{C + 8},{C} L{C + 20},{C - 8}", stroke=c, stroke_width=2.5))


def oil(c):
    return g(_g(darker(ORANGE_DARK, 0.3), path(f"M{C - 6},{C - 4} C{C - 2},{C + 2} {C + 2},{C + 6} {C + 2},{C + 10} "
                                               f"A8,8 0 0 1 {C - 14},{C + 10} C{C - 14},{C + 4} {C - 10},{C + 2} {C - 6},{C - 4} Z")),
             placed(flame(c), 0.7, 5, -7))


def dragon(c):
    return g(_g(c, path(f"M{C - 18},{C + 12} C{C - 18},{C - 4} {C - 6},{C - 14} {C + 6},{C - 12} L{C + 10},{C - 20} "
                        f"L{C + 12},{C - 10} L{C + 20},{C - 6} L{C + 14},{C - 2} L{C + 18},{C + 4} L{C + 8},{C + 2} "
                        f"C{C + 2},{C + 6} {C - 2},{C + 12} {C - 4},{C + 18} Z")),
             circle(C + 6, C - 6, 2, fill=GOLD_LIGHT, stroke=INK, stroke_width=1),
             path(f"M{C - 12},{C + 2} Q{C - 8},{C - 6} {C},{C - 6}", fill="none", stroke=darker(c, 0.4), stroke_width=1.6),
             path(f"M{C - 14},{C + 8} l3,-3 M{C - 10},{C + 10} l3,-3", stroke=darker(c, 0.4), stroke_width=1.4))


def breath(c):
    return g(placed(dragon(RED_LIGHT), 0.8, -5, 3),
             path(f"M{C + 10},{C} C{C + 16},{C - 4} {C + 20},{C + 2} {C + 22},{C - 6} C{C + 22},{C + 6} {C + 18},{C + 12} "
                  f"{C + 10},{C + 8} Z", fill=c, **THIN))


def tail(c):
    return _g(c, path(f"M{C - 16},{C - 14} C{C - 4},{C - 18} {C + 8},{C - 8} {C + 4},{C + 2} C{C},{C + 10} {C + 12},{C + 16} "
                      f"{C + 18},{C + 10} L{C + 20},{C + 18} L{C + 12},{C + 20} C{C - 4},{C + 22} {C - 8},{C + 8} "
                      f"{C - 4},{C} C{C - 2},{C - 6} {C - 8},{C - 10} {C - 16},{C - 8} Z"),
              path(f"M{C - 6},{C - 12} l2,3 M{C + 1},{C - 8} l-3,2 M{C + 2},{C - 1} l-3,1", stroke=darker(c, 0.4),
                   stroke_width=1.4))


def roar(c):
    waves = "".join(f"M{C + 2 + k * 5},{C - 8 - k * 2} Q{C + 8 + k * 5},{C} {C + 2 + k * 5},{C + 8 + k * 2} "
                    for k in range(3))
    return g(placed(dragon(c), 0.8, -7, 2),
             path(waves, fill="none", stroke=INK, stroke_width=4.2),
             path(waves, fill="none", stroke=WHITE, stroke_width=2))


def scales(c):
    parts = []
    for row in range(4):
        for col in range(4 - row % 2):
            x = C - 12 + col * 8 + (row % 2) * 4
            y = C - 10 + row * 6
            parts.append(path(f"M{x - 4},{y} A4,4 0 0 0 {x + 4},{y} L{x},{y - 5} Z", fill=c, **THIN))
    return g(*parts)


def fury(c):
    return g(dragon(c), *[path(f"M{x},{y} l{dx},{dy}", stroke=GOLD_LIGHT, stroke_width=2.4)
                          for x, y, dx, dy in ((C - 20, C - 12, 5, 3), (C - 16, C - 20, 3, 5), (C + 20, C + 12, -4, -2))])


def thunder(c):
    pts = [(0.15, -1.0), (-0.55, 0.12), (-0.05, 0.12), (-0.25, 1.0), (0.55, -0.18), (0.05, -0.18), (0.3, -1.0)]
    return _g(c, poly([(C + x * 19, C + y * 19) for x, y in pts]))


def spark(c):
    return g(_g(c, poly(star_points(C, C, 17, 6, n=4))), _g(WHITE, poly(star_points(C + 10, C - 10, 6, 2, n=4))))


def sun(c):
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(poly([(C + 10 * math.cos(a - 0.2), C + 10 * math.sin(a - 0.2)),
                          (C + (19 if i % 2 == 0 else 15) * math.cos(a), C + (19 if i % 2 == 0 else 15) * math.sin(a)),
                          (C + 10 * math.cos(a + 0.2), C + 10 * math.sin(a + 0.2))], fill=c, **THIN))
    return g(*rays, circle(C, C, 10, fill=c, **STYLE), circle(C - 3, C - 3, 3, fill=WHITE, fill_opacity=0.8))


def orb_glow(c):
    halo = "".join(f"M{C + 15 * math.cos(math.radians(a))},{C + 15 * math.sin(math.radians(a))} "
                   f"L{C + 20 * math.cos(math.radians(a))},{C + 20 * math.sin(math.radians(a))} " for a in range(0, 360, 45))
    return g(path(halo, stroke=c, stroke_width=2.4), circle(C, C, 11, fill=c, **STYLE),
             circle(C - 3.5, C - 3.5, 3.5, fill=WHITE, fill_opacity=0.85))


def star(c):
    return g(_g(c, poly(star_points(C, C, 17, 7))), circle(C, C, 3, fill=WHITE))


def smoke(c):
    return _g(c, path(f"M{C - 14},{C + 10} A7,7 0 0 1 {C - 12},{C - 2} A8,8 0 0 1 {C},{C - 12} A8,8 0 0 1 {C + 12},{C - 4} "
                      f"A7,7 0 0 1 {C + 14},{C + 10} Z"),
              path(f"M{C - 6},{C + 4} q4,-4 8,0 M{C + 2},{C - 4} q4,-4 6,2", fill="none", stroke=darker(c, 0.3),
                   stroke_width=1.4))


def roots(c):
    vine = (f"M{C - 16},{C + 16} C{C - 10},{C + 4} {C - 14},{C - 6} {C - 6},{C - 12} M{C},{C + 18} C{C + 2},{C + 4} "
            f"{C - 4},{C - 6} {C + 2},{C - 16} M{C + 16},{C + 16} C{C + 10},{C + 4} {C + 14},{C - 6} {C + 8},{C - 12}")
    return g(path(vine, fill="none", stroke=INK, stroke_width=6), path(vine, fill="none", stroke=c, stroke_width=3),
             *[_g(JADE_LIGHT, ellipse(x, y, 3, 1.8, transform=f"rotate(-30 {x} {y})"))
               for x, y in ((C - 10, C - 2), (C + 4, C - 6), (C + 12, C))])


def wall(c):
    parts = []
    for row in range(4):
        for col in range(3 + row % 2):
            x = C - 16 + col * 11 - (row % 2) * 5.5
            parts.append(rect(max(x, C - 16), C - 14 + row * 7.5, min(11, C + 16 - max(x, C - 16)), 7.5, 1, fill=c,
                              **THIN))
    return g(*parts)


def quake(c):
    return g(_g(c, path(f"M{C - 20},{C + 4} L{C + 20},{C + 4} L{C + 20},{C + 16} L{C - 20},{C + 16} Z")),
             path(f"M{C - 2},{C + 4} L{C + 3},{C + 9} L{C - 3},{C + 12} L{C + 2},{C + 16}", fill="none", stroke=INK,
                  stroke_width=2),
             path(f"M{C - 18},{C - 4} l4,-6 M{C - 6},{C - 8} l0,-8 M{C + 8},{C - 6} l4,-6", stroke=c, stroke_width=2.6),
             *[_g(c, poly([(x - 4, C + 4), (x, C - 2), (x + 4, C + 4)])) for x in (C - 10, C + 12)])


def rock(c):
    return g(_g(c, poly([(C - 12, C + 10), (C - 14, C - 2), (C - 4, C - 12), (C + 10, C - 10), (C + 14, C + 2),
                          (C + 6, C + 12)])),
             path(f"M{C - 4},{C - 12} L{C - 2},{C} L{C + 14},{C + 2} M{C - 2},{C} L{C - 12},{C + 10}", fill="none",
                  stroke=darker(c, 0.4), stroke_width=1.4),
             path(f"M{C - 18},{C - 16} l6,5 M{C - 20},{C - 8} l6,3", stroke=WHITE, stroke_width=2))


def needle(c):
    return g(path(f"M{C - 16},{C + 16} L{C + 12},{C - 12}", stroke=INK, stroke_width=5),
             path(f"M{C - 16},{C + 16} L{C + 12},{C - 12}", stroke=STEEL, stroke_width=2.4),
             _g(c, path(f"M{C + 14},{C - 6} C{C + 18},{C} {C + 20},{C + 4} {C + 16},{C + 8} C{C + 12},{C + 10} "
                        f"{C + 10},{C + 4} {C + 14},{C - 6} Z")))


def fang(c):
    return g(_g(WHITE, path(f"M{C - 12},{C - 14} Q{C - 10},{C + 4} {C - 4},{C + 10} Q{C - 4},{C - 4} {C - 2},{C - 14} Z"),
                path(f"M{C + 2},{C - 14} Q{C + 4},{C + 4} {C + 10},{C + 10} Q{C + 10},{C - 4} {C + 12},{C - 14} Z")),
             _g(c, path(f"M{C - 4},{C + 12} q3,5 0,8 q-3,-3 0,-8 Z"), path(f"M{C + 10},{C + 12} q3,5 0,8 q-3,-3 0,-8 Z")))


def jaws(c):
    teeth = "".join(f"L{C - 14 + i * 4},{C - 2 if i % 2 == 0 else C - 8} " for i in range(8))
    low = "".join(f"L{C + 14 - i * 4},{C + 2 if i % 2 == 0 else C + 8} " for i in range(8))
    return g(_g(c, path(f"M{C - 18},{C - 4} Q{C},{C - 24} {C + 18},{C - 4} {teeth} Z"),
                path(f"M{C + 18},{C + 4} Q{C},{C + 24} {C - 18},{C + 4} {low} Z")))


def claws(c, n=3):
    marks = "".join(f"M{C - 12 + i * 8},{C - 16} Q{C - 4 + i * 8},{C} {C - 12 + i * 8},{C + 16} " for i in range(n))
    return g(path(marks, fill="none", stroke=INK, stroke_width=6.5), path(marks, fill="none", stroke=c, stroke_width=3.2),
             transform=f"rotate({0 if n == 3 else -30} {C} {C})")


def snake(c):
    body = f"M{C - 16},{C + 14} C{C - 2},{C + 18} {C + 14},{C + 10} {C + 8},{C} C{C + 2},{C - 8} {C - 14},{C - 4} {C - 8},{C - 14}"
    return g(path(body, fill="none", stroke=INK, stroke_width=8.5), path(body, fill="none", stroke=c, stroke_width=5),
             ellipse(C - 6, C - 16, 5.5, 4, fill=c, **THIN), circle(C - 4.5, C - 17, 1, fill=INK),
             path(f"M{C - 1},{C - 15} l4,-1 m-4,1 l4,2", stroke=RED, stroke_width=1.2))


def coil(c):
    return g(*[ellipse(C, C + 10 - i * 7, 14 - i * 3, 4.5, fill=c, **THIN) for i in range(3)],
             ellipse(C + 4, C - 14, 5, 3.6, fill=c, **THIN), circle(C + 5.5, C - 15, 1, fill=INK))


def swarm(c):
    return g(*[placed(snake(c), 0.55, dx, dy) for dx, dy in ((-9, -7), (9, -5), (0, 8))])


def moon(c):
    return g(_g(c, path(f"M{C + 4},{C - 17} A17,17 0 1 0 {C + 15},{C + 9} A13,13 0 1 1 {C + 4},{C - 17} Z")),
             placed(snake(JADE_LIGHT), 0.55, 8, 5))


def toad(c):
    return g(_g(c, ellipse(C, C + 4, 17, 12)), _g(c, circle(C - 9, C - 7, 5.5)), _g(c, circle(C + 9, C - 7, 5.5)),
             circle(C - 9, C - 7, 2.2, fill=INK), circle(C + 9, C - 7, 2.2, fill=INK),
             path(f"M{C - 8},{C + 5} Q{C},{C + 10} {C + 8},{C + 5}", fill="none", stroke=INK, stroke_width=1.8),
             *[circle(x, y, 1.4, fill=darker(c, 0.3)) for x, y in ((C - 12, C + 6), (C + 12, C + 8), (C + 4, C + 12))])


def press(c):
    return g(_g(WOOD_LIGHT, poly([(C - 20, C + 16), (C - 4, C - 12), (C + 4, C - 2), (C + 8, C - 8), (C + 20, C + 16)])),
             placed(toad(c), 0.5, 0, -12),
             path(f"M{C - 16},{C - 20} v6 m-3,-3 l3,3 l3,-3 M{C + 16},{C - 20} v6 m-3,-3 l3,3 l3,-3", fill="none",
                  stroke=WHITE, stroke_width=1.8))


def monkey(c):
    return g(_g(c, circle(C - 15, C - 2, 5.5)), _g(c, circle(C + 15, C - 2, 5.5)), _g(c, circle(C, C, 14)),
             _g(PARCH, path(f"M{C - 10},{C - 2} C{C - 10},{C - 10} {C - 2},{C - 10} {C},{C - 5} C{C + 2},{C - 10} "
                            f"{C + 10},{C - 10} {C + 10},{C - 2} C{C + 10},{C + 10} {C + 6},{C + 12} {C},{C + 12} "
                            f"C{C - 6},{C + 12} {C - 10},{C + 10} {C - 10},{C - 2} Z")),
             circle(C - 4.5, C - 2, 1.8, fill=INK), circle(C + 4.5, C - 2, 1.8, fill=INK),
             path(f"M{C - 4},{C + 6} Q{C},{C + 9} {C + 4},{C + 6}", fill="none", stroke=INK, stroke_width=1.4),
             path(f"M{C - 12},{C - 12} Q{C},{C - 18} {C + 12},{C - 12}", fill="none", stroke=GOLD, stroke_width=3))


def swallow(c):
    return _g(c, path(f"M{C - 18},{C - 10} L{C - 2},{C} L{C + 4},{C - 12} L{C + 8},{C} L{C + 20},{C - 6} "
                      f"L{C + 10},{C + 6} L{C + 16},{C + 18} L{C + 2},{C + 8} L{C - 8},{C + 12} Z"))


def shield(c):
    return g(_g(c, path(f"M{C},{C - 18} L{C + 16},{C - 12} Q{C + 16},{C + 8} {C},{C + 18} Q{C - 16},{C + 8} {C - 16},{C - 12} Z")),
             path(f"M{C},{C - 12} L{C + 10},{C - 8} Q{C + 10},{C + 6} {C},{C + 12} Q{C - 10},{C + 6} {C - 10},{C - 8} Z",
                  fill="none", stroke=GOLD, stroke_width=1.8))


def bones(c):
    one = lambda a: g(rect(C - 13, C - 2.2, 26, 4.4, 2, fill=c, **THIN), *[circle(C + sx * 13, C + sy * 2.5, 3.2, fill=c, **THIN)
                                                                         for sx in (-1, 1) for sy in (-1, 1)],
                      transform=f"rotate({a} {C} {C})")
    return g(one(40), one(-40))


def heal(c):
    return g(path(f"M{C},{C - 14} V{C + 14} M{C - 14},{C} H{C + 14}", stroke=INK, stroke_width=10, stroke_linecap="round"),
             path(f"M{C},{C - 14} V{C + 14} M{C - 14},{C} H{C + 14}", stroke=c, stroke_width=6, stroke_linecap="round"))


def heal_breath(c):
    puff = "".join(f"M{C - 4 + k * 4},{C + 16 - k * 9} q6,-3 0,-7 " for k in range(3))
    return g(heal(c), path(puff, fill="none", stroke=WHITE, stroke_width=1.8, transform="translate(12,-4)"))


def hearts(c):
    one = lambda x, y, s: _g(c, path(f"M{x},{y + 9 * s} C{x - 14 * s},{y} {x - 10 * s},{y - 10 * s} {x},{y - 4 * s} "
                                     f"C{x + 10 * s},{y - 10 * s} {x + 14 * s},{y} {x},{y + 9 * s} Z"))
    return g(one(C, C + 2, 1.0), one(C - 13, C - 12, 0.45), one(C + 13, C - 12, 0.45), one(C + 15, C + 12, 0.4))


def pumpkin(c):
    return g(_g(c, ellipse(C, C + 2, 16, 13)),
             path(f"M{C - 7},{C - 10} Q{C - 10},{C + 2} {C - 7},{C + 14} M{C + 7},{C - 10} Q{C + 10},{C + 2} {C + 7},{C + 14}",
                  fill="none", stroke=darker(c, 0.4), stroke_width=1.4),
             path(f"M{C},{C - 11} Q{C + 2},{C - 17} {C + 6},{C - 18}", fill="none", stroke=JADE_DARK, stroke_width=3),
             poly([(C - 8, C - 2), (C - 4, C + 2), (C - 10, C + 2)], fill=INK),
             poly([(C + 8, C - 2), (C + 4, C + 2), (C + 10, C + 2)], fill=INK),
             path(f"M{C - 7},{C + 6} L{C - 3},{C + 9} L{C},{C + 6} L{C + 3},{C + 9} L{C + 7},{C + 6}", fill="none",
                  stroke=INK, stroke_width=1.6))


def bomb(c):
    return g(pumpkin(c), path(f"M{C + 6},{C - 18} q6,-4 8,2", fill="none", stroke=INK, stroke_width=2),
             _g(GOLD_LIGHT, poly(star_points(C + 15, C - 16, 5, 2, n=4))))


def rolling(c):
    return g(path(f"M{C - 22},{C - 4} H{C - 12} M{C - 22},{C + 4} H{C - 14} M{C - 20},{C + 12} H{C - 12}", stroke=WHITE,
                  stroke_width=2), g(pumpkin(c), transform=f"rotate(25 {C} {C}) translate(4,0)"))


def drum(c):
    return g(_g(RED, path(f"M{C - 14},{C - 6} L{C - 14},{C + 8} A14,6 0 0 0 {C + 14},{C + 8} L{C + 14},{C - 6} Z")),
             _g(c, ellipse(C, C - 6, 14, 6)), path(f"M{C - 14},{C + 2} H{C + 14}", stroke=GOLD, stroke_width=1.6),
             path(f"M{C + 6},{C - 20} L{C - 2},{C - 8}", stroke=INK, stroke_width=4.5),
             path(f"M{C + 6},{C - 20} L{C - 2},{C - 8}", stroke=WOOD_LIGHT, stroke_width=2.2),
             circle(C + 7, C - 21, 3, fill=WOOD_LIGHT, stroke=INK, stroke_width=1.2))


def crow_dive(c):
    return g(_g(HAIR_BLACK, path(f"M{C},{C + 18} L{C - 6},{C + 2} L{C - 20},{C - 12} L{C - 4},{C - 6} L{C},{C - 16} "
                                 f"L{C + 4},{C - 6} L{C + 20},{C - 12} L{C + 6},{C + 2} Z")),
             poly([(C - 2, C + 14), (C, C + 20), (C + 2, C + 14)], fill=GOLD, stroke=INK, stroke_width=1),
             path(f"M{C - 12},{C - 20} v6 M{C + 12},{C - 20} v6", stroke=c, stroke_width=2))


def fox_fire(c):
    return g(flame(c), poly([(C - 8, C - 4), (C - 10, C - 14), (C - 3, C - 8)], fill=c, **THIN),
             poly([(C + 8, C - 4), (C + 10, C - 14), (C + 3, C - 8)], fill=c, **THIN),
             ellipse(C - 4, C + 4, 1.5, 2, fill=INK), ellipse(C + 4, C + 4, 1.5, 2, fill=INK))


def wisp(c):
    return g(flame(c), circle(C - 3, C + 5, 1.8, fill=INK), circle(C + 3, C + 5, 1.8, fill=INK),
             path(f"M{C - 14},{C + 16} q4,-4 8,0 q4,4 8,0 q4,-4 8,0", fill="none", stroke=c, stroke_width=2))


def lion(c):
    return g(*[_g(c, circle(C + 13 * math.cos(math.radians(a)), C + 13 * math.sin(math.radians(a)), 6))
               for a in range(0, 360, 40)],
             _g(lighter(c, 0.4), circle(C, C, 11)), circle(C - 4, C - 2, 1.8, fill=INK), circle(C + 4, C - 2, 1.8, fill=INK),
             path(f"M{C - 5},{C + 4} Q{C},{C + 10} {C + 5},{C + 4} Z", fill=RED_DARK, stroke=INK, stroke_width=1.2))


def cat(c):
    return g(_g(c, path(f"M{C - 14},{C + 12} L{C - 14},{C - 6} L{C - 16},{C - 18} L{C - 6},{C - 10} L{C + 6},{C - 10} "
                        f"L{C + 16},{C - 18} L{C + 14},{C - 6} L{C + 14},{C + 12} Z")),
             ellipse(C - 6, C - 1, 2, 3, fill=GOLD, stroke=INK, stroke_width=1),
             ellipse(C + 6, C - 1, 2, 3, fill=GOLD, stroke=INK, stroke_width=1),
             text(C, C + 11, "9", 11, fill=WHITE, stroke=INK, stroke_width=0.8, text_anchor="middle", font_weight="bold"))


def split(c):
    figure = lambda dx, o: g(_g(c, circle(C + dx, C - 10, 5), path(f"M{C + dx - 7},{C + 14} L{C + dx - 5},{C - 2} "
                                                                     f"L{C + dx + 5},{C - 2} L{C + dx + 7},{C + 14} Z")),
                             opacity=o)
    return g(figure(-9, "0.55"), figure(9, "0.55"), figure(0, "1"))


def flood(c):
    wave = f"M{C - 20},{C + 6} Q{C - 12},{C - 16} {C},{C - 6} Q{C + 8},{C} {C + 4},{C + 6} Q{C + 14},{C - 4} {C + 20},{C + 6} L{C + 20},{C + 16} L{C - 20},{C + 16} Z"
    return _g(c, path(wave))


def devour(c):
    spiral = f"M{C},{C} m-2,0 a2,2 0 1 1 4,0 a5,5 0 1 1 -10,0 a9,9 0 1 1 18,0 a13,13 0 1 1 -26,0 a17,17 0 1 1 34,0"
    return g(path(spiral, fill="none", stroke=INK, stroke_width=5.5), path(spiral, fill="none", stroke=c, stroke_width=2.6))


def charge(c):
    chev = lambda y: f"M{C - 12},{y + 8} L{C},{y} L{C + 12},{y + 8}"
    return g(path(chev(C - 14) + chev(C - 4) + chev(C + 6), fill="none", stroke=INK, stroke_width=7),
             path(chev(C - 14) + chev(C - 4) + chev(C + 6), fill="none", stroke=c, stroke_width=3.5))


def gust(c):
    lines_ = f"M{C - 18},{C - 8} H{C + 10} M{C - 14},{C} H{C + 18} M{C - 18},{C + 8} H{C + 6}"
    return g(path(lines_, stroke=INK, stroke_width=6), path(lines_, stroke=c, stroke_width=3))


# Words of the name and the glyph they call for; the first found wins.
GLYPHS = [("nine lives", cat), ("moon", moon), ("sacred", sun), ("sage light", star), ("guardian roar", lion),
          ("fox fire", fox_fire), ("crow", crow_dive), ("drum", drum), ("pumpkin bomb", bomb), ("pumpkin roll", rolling),
          ("monkey king staff", staff), ("monkey", monkey), ("toad summoning", toad), ("press", press),
          ("dragon breath", breath), ("dragon tail", tail), ("dragon roar", roar), ("dragon scales", scales),
          ("dragon fury", fury), ("dragon", dragon), ("shuriken", shuriken), ("kunai", kunai), ("hammer", hammer),
          ("hex", hex_eye), ("wind cutter", cutter), ("gust", gust), ("fist", fist), ("palm", palm), ("kick", kick),
          ("strength", arm), ("arrow", arrow), ("healing breath", heal_breath), ("hundred healings", hearts),
          ("smoke", smoke), ("root", roots), ("thunder", thunder), ("spark", spark), ("poison needle", needle),
          ("stone wall", wall), ("iron will", shield), ("quake", quake), ("rock", rock), ("venom", fang),
          ("serpent", coil), ("snake", swarm), ("two heavens", two_blades), ("swallow", swallow),
          ("quick draw", quick_draw), ("drying pole", long_blade), ("bone", bones), ("cat", claws),
          ("claw swipe", lambda c: claws(c, 4)), ("claw", claws), ("shadow bite", jaws), ("bite", jaws),
          ("flood", flood), ("split", split), ("devour", devour), ("oil", oil), ("fire spit", fireball),
          ("ghost", wisp), ("wisp", wisp), ("glow", orb_glow), ("flame", flame), ("blade dash", dash),
          ("slash", slash), ("blade", blade), ("charge", charge), ("heal", heal), ("staff", staff)]


def glyph_of(name):
    words = name.lower()
    for key, draw in GLYPHS:
        if key in words:
            return key, draw
    return "star", star


def colour_of(name, kind_light):
    words = name.lower()
    for key, colour in ELEMENTS:
        if key in words:
            return colour
    return lighter(kind_light, 0.55)


def _dark(colour):
    r, g_, b = (int(colour.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
    return 0.299 * r + 0.587 * g_ + 0.114 * b < 90


def _badge(rank):
    """The rank above 1 as a number on a dark badge at the bottom right."""
    return g(circle(52, 52, 8.5, fill=INK), circle(52, 52, 7, fill=GOLD_DARK, stroke=GOLD_LIGHT, stroke_width=1.2),
             text(52, 56, str(rank), 11 if rank < 10 else 9, fill=WHITE, text_anchor="middle", font_weight="bold"))


def skill_icon(record):
    name = record["name"]
    rarity = int(record.get("rarity", 1))
    rank = int(record.get("rank", 1))
    kind_name, light, mid, dark = KIND.get(int(record.get("type", 0)), ("plain", PARCH, WOOD, WOOD_DARK))
    key, draw = glyph_of(name)
    colour = colour_of(name, light)
    words = name.lower()
    d = Draw()
    d.add(glow(d, rarity, colour=light))
    d.add(circle(C, C, 27, fill=d.rad([(0, light), (0.65, mid), (1, dark)], cx=0.4, cy=0.35, r=0.75), **OUTLINE))
    d.add(circle(C, C, 23.5, fill="none", stroke=WHITE, stroke_width=1.2, stroke_opacity=0.35))
    if "strike" in words:
        d.add(poly(star_points(C, C, 24, 14, n=10), fill=WHITE, fill_opacity=0.3, stroke="none"))
    if "curse" in words:
        d.add(circle(C, C, 22, fill=d.rad([(0, VIOLET, 0), (0.7, VIOLET, 0.35), (1, VIOLET_DARK, 0.7)])))
    if _dark(colour):
        # A dark glyph (shadow) stands on a pale halo, so it reads on any disc.
        d.add(circle(C, C, 21, fill=d.rad([(0, WHITE, 0.75), (0.7, WHITE, 0.35), (1, WHITE, 0)])))
    if "volley" in words or "storm" in words:
        d.add(*[g(placed(draw(colour), 0.56, 0, -8), transform=f"rotate({a} {C} {C})") for a in (-50, 50, 0)])
    else:
        d.add(placed(draw(colour), 0.9))
    if "curse" in words:
        d.add(path(f"M{C - 18},{C + 10} q6,8 14,4 q-6,-2 -4,-8", fill="none", stroke=VIOLET_LIGHT, stroke_width=2))
        d.add(g(circle(48, 15, 5.5, fill=BONE, **THIN), circle(46, 14.5, 1.3, fill=INK), circle(50, 14.5, 1.3, fill=INK)))
    if rarity >= 2:
        ring = GOLD if rarity >= 3 else SILVER
        d.add(circle(C, C, 27, fill="none", stroke=ring, stroke_width=2.2))
    if rank > 1:
        d.add(_badge(rank))
    d.add(sparkles(rarity, ((54, 9), (9, 54))))
    extras = [w for w in ("volley", "strike", "curse", "storm") if w in words]
    detail = f"{key} glyph" + (f" ({', '.join(extras)})" if extras else "")
    return d.sprite(record["icon"], SIZE, SIZE, f"{name}: {detail} on a {kind_name} disc"
                                                + (f", rank {rank} badge" if rank > 1 else "") + f", {finish_words(rarity)}")
