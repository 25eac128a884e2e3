"""Head gear icons (the "head" sheets): a head in profile, facing right, wearing the piece. Its kind
comes from its name (headband, hat, helm, veil, crown, hood, mask, mane, braids, topknot, pumpkin,
top hat, a character's hair); each character's hair gets a cut and a colour of its own, so no two
look alike; rarity adds gold trim, a glow and sparkles."""
from icon_kit import OUTLINE, SIZE, THIN, darker, finish_words, fittings, glow, lighter, rng, sparkles
from svg import (Draw, circle, ellipse, fmt, g, line, path, poly, rect, BONE, BONE_DARK, FUR, GOLD,
                 GOLD_DARK, GOLD_LIGHT, HAIR_BLACK, HAIR_BLOND, HAIR_BLUE, HAIR_BROWN, HAIR_GREEN, HAIR_PINK,
                 HAIR_RED, HAIR_SILVER, INDIGO, INDIGO_DARK, INK, JADE, JADE_DARK, ORANGE, ORANGE_DARK,
                 ORANGE_LIGHT, PARCH_DARK, RED, RED_DARK, SHADOW, SHADOW_DARK, SKIN, SKY_DARK, STEEL,
                 STEEL_DARK, TEAL, TEAL_LIGHT, VIOLET, WHITE, WOOD_DARK, WOOD_LIGHT)

HX, HY, HR = 29, 35, 15.5  # the head's centre and radius


def _fill(d, colour):
    return d.lin([(0, lighter(colour, 0.3)), (0.6, colour), (1, darker(colour, 0.3))], x1=0, y1=0, x2=0.6, y2=1)


def face(d, skin=SKIN):
    """The head in profile: neck, skull, nose and chin to the right, an ear, an eye."""
    fill = _fill(d, skin)
    outline = (f"M{HX - 12},{HY + 10} C{HX - 18},{HY - 2} {HX - 12},{HY - 16} {HX},{HY - 16} "
               f"C{HX + 12},{HY - 16} {HX + 17},{HY - 8} {HX + 16},{HY} L{HX + 20},{HY + 5} L{HX + 16},{HY + 7} "
               f"C{HX + 16},{HY + 13} {HX + 10},{HY + 16} {HX + 2},{HY + 15} L{HX + 2},{HY + 24} L{HX - 9},{HY + 24} "
               f"L{HX - 9},{HY + 12} Z")
    return g(path(outline, fill=fill, **OUTLINE),
             ellipse(HX - 2, HY + 3, 3.2, 4.2, fill=darker(skin, 0.12), stroke=INK, stroke_width=1.4),
             ellipse(HX + 10, HY - 1, 1.7, 2.3, fill=INK),
             path(f"M{HX + 7},{HY - 5} Q{HX + 10},{HY - 7} {HX + 13},{HY - 5}", fill="none", stroke=INK,
                  stroke_width=1.5),
             path(f"M{HX + 12},{HY + 10} Q{HX + 14},{HY + 11} {HX + 15},{HY + 9}", fill="none", stroke=INK,
                  stroke_width=1.2))


# ---------------------------------------------------------------- hair cuts: (back, front)


def _cap(colour, d, low=HY - 2):
    """Hair hugging the skull down to the temple."""
    return path(f"M{HX - 14},{low + 8} C{HX - 19},{HY - 10} {HX - 8},{HY - 20} {HX + 4},{HY - 19} "
                f"C{HX + 14},{HY - 18} {HX + 19},{HY - 10} {HX + 16},{HY - 5} "
                f"C{HX + 8},{HY - 10} {HX},{HY - 9} {HX - 4},{low} C{HX - 6},{low + 4} {HX - 10},{low + 8} "
                f"{HX - 14},{low + 8} Z", fill=_fill(d, colour), **OUTLINE)


def spiky(d, c):
    spikes = (f"M{HX - 14},{HY + 6} L{HX - 22},{HY - 4} L{HX - 14},{HY - 8} L{HX - 18},{HY - 20} "
              f"L{HX - 6},{HY - 16} L{HX - 4},{HY - 28} L{HX + 4},{HY - 18} L{HX + 12},{HY - 26} "
              f"L{HX + 12},{HY - 14} L{HX + 22},{HY - 14} L{HX + 15},{HY - 5} L{HX + 6},{HY - 9} "
              f"L{HX - 2},{HY - 2} L{HX - 6},{HY + 4} Z")
    return "", path(spikes, fill=_fill(d, c), **OUTLINE)


def long_straight(d, c):
    back = path(f"M{HX - 12},{HY - 8} C{HX - 20},{HY + 6} {HX - 20},{HY + 20} {HX - 14},{HY + 27} "
                f"L{HX + 2},{HY + 27} L{HX - 4},{HY + 4} Z", fill=_fill(d, c), **OUTLINE)
    return back, _cap(c, d)


def ponytail(d, c):
    back = g(path(f"M{HX - 10},{HY - 14} C{HX - 28},{HY - 16} {HX - 30},{HY + 4} {HX - 24},{HY + 16} "
                  f"C{HX - 22},{HY + 4} {HX - 18},{HY - 4} {HX - 10},{HY - 6} Z", fill=_fill(d, c), **OUTLINE),
             circle(HX - 11, HY - 11, 3.2, fill=RED, stroke=INK, stroke_width=1.3))
    return back, _cap(c, d)


def bob(d, c):
    hair = path(f"M{HX - 15},{HY + 10} C{HX - 22},{HY - 8} {HX - 10},{HY - 21} {HX + 4},{HY - 20} "
                f"C{HX + 16},{HY - 19} {HX + 20},{HY - 8} {HX + 17},{HY - 2} L{HX + 11},{HY - 6} "
                f"L{HX + 6},{HY - 3} L{HX + 2},{HY - 7} C{HX - 2},{HY} {HX - 4},{HY + 6} {HX - 2},{HY + 10} Z",
                fill=_fill(d, c), **OUTLINE)
    return "", hair


def buns(d, c):
    back = g(circle(HX - 12, HY - 16, 7, fill=_fill(d, c), **OUTLINE),
             circle(HX + 4, HY - 22, 7, fill=_fill(d, c), **OUTLINE))
    return back, _cap(c, d)


def mohawk(d, c):
    """A tall crest along the middle of a shaved head."""
    crest = (f"M{HX - 13},{HY - 2} L{HX - 19},{HY - 16} L{HX - 11},{HY - 13} L{HX - 9},{HY - 27} "
             f"L{HX - 3},{HY - 17} L{HX + 3},{HY - 30} L{HX + 6},{HY - 17} L{HX + 15},{HY - 25} "
             f"L{HX + 12},{HY - 13} C{HX + 4},{HY - 17} {HX - 6},{HY - 13} {HX - 13},{HY - 2} Z")
    stubble = path(f"M{HX - 14},{HY + 4} C{HX - 18},{HY - 6} {HX - 12},{HY - 14} {HX - 2},{HY - 15} "
                   f"C{HX + 8},{HY - 16} {HX + 14},{HY - 11} {HX + 16},{HY - 6}", fill="none",
                   stroke=darker(SKIN, 0.25), stroke_width=3.5, stroke_dasharray="1.2 1.6")
    return "", g(stubble, path(crest, fill=_fill(d, c), **OUTLINE))


def wavy(d, c):
    back = path(f"M{HX - 12},{HY - 10} C{HX - 24},{HY} {HX - 16},{HY + 8} {HX - 22},{HY + 16} "
                f"C{HX - 16},{HY + 22} {HX - 20},{HY + 26} {HX - 10},{HY + 28} C{HX - 4},{HY + 22} "
                f"{HX - 8},{HY + 14} {HX - 2},{HY + 6} Z", fill=_fill(d, c), **OUTLINE)
    front = path(f"M{HX - 14},{HY + 4} C{HX - 19},{HY - 10} {HX - 8},{HY - 20} {HX + 4},{HY - 19} "
                 f"C{HX + 14},{HY - 18} {HX + 20},{HY - 10} {HX + 17},{HY - 2} C{HX + 12},{HY - 8} "
                 f"{HX + 9},{HY - 2} {HX + 4},{HY - 8} C{HX},{HY - 2} {HX - 6},{HY - 4} {HX - 8},{HY + 4} Z",
                 fill=_fill(d, c), **OUTLINE)
    return back, front


def messy(d, c):
    tufts = (f"M{HX - 14},{HY + 4} L{HX - 19},{HY - 6} L{HX - 13},{HY - 9} L{HX - 15},{HY - 17} "
             f"L{HX - 6},{HY - 15} L{HX - 4},{HY - 22} L{HX + 3},{HY - 17} L{HX + 10},{HY - 21} "
             f"L{HX + 11},{HY - 14} L{HX + 19},{HY - 11} L{HX + 16},{HY - 4} L{HX + 11},{HY - 7} "
             f"L{HX + 7},{HY - 3} L{HX + 3},{HY - 8} L{HX - 3},{HY - 3} L{HX - 5},{HY + 4} Z")
    return "", path(tufts, fill=_fill(d, c), **OUTLINE)


def side_swept(d, c):
    front = path(f"M{HX - 14},{HY + 6} C{HX - 20},{HY - 10} {HX - 6},{HY - 22} {HX + 8},{HY - 19} "
                 f"C{HX + 18},{HY - 16} {HX + 22},{HY - 6} {HX + 20},{HY + 2} C{HX + 14},{HY - 8} "
                 f"{HX + 4},{HY - 10} {HX - 4},{HY - 2} C{HX - 6},{HY + 2} {HX - 10},{HY + 6} {HX - 14},{HY + 6} Z",
                 fill=_fill(d, c), **OUTLINE)
    return "", front


def puff(d, c):
    """A big round puff of tight curls."""
    import math
    back = circle(HX - 4, HY - 9, 16.5, fill=_fill(d, c), **OUTLINE)
    curls = [path(f"M{fmt(HX - 4 + rr * math.cos(a) - 2.5)},{fmt(HY - 9 + rr * math.sin(a))} "
                  f"a2.5,2.5 0 1 1 5,0", fill="none", stroke=darker(c, 0.45), stroke_width=1.4)
             for rr in (6, 12) for a in [math.radians(x) for x in range(0, 360, 45 if rr == 6 else 30)]]
    return g(back, *curls), ""


def curly(d, c):
    import math
    blobs = [circle(HX - 3 + 13 * math.cos(a), HY - 8 + 11 * math.sin(a), 6, fill=_fill(d, c), **OUTLINE)
             for a in [math.radians(x) for x in (150, 180, 205, 235, 265, 295, 325)]]
    return g(*blobs[:3]), g(*blobs[3:])


def bangs_tail(d, c):
    back = path(f"M{HX - 12},{HY} C{HX - 22},{HY + 6} {HX - 18},{HY + 18} {HX - 14},{HY + 26} "
                f"C{HX - 10},{HY + 18} {HX - 10},{HY + 8} {HX - 6},{HY + 2} Z", fill=_fill(d, c), **OUTLINE)
    front = path(f"M{HX - 14},{HY + 2} C{HX - 18},{HY - 10} {HX - 8},{HY - 20} {HX + 4},{HY - 19} "
                 f"C{HX + 14},{HY - 18} {HX + 19},{HY - 10} {HX + 19},{HY - 2} L{HX + 14},{HY - 6} "
                 f"L{HX + 12},{HY - 1} L{HX + 8},{HY - 7} L{HX + 5},{HY - 1} L{HX + 1},{HY - 8} "
                 f"C{HX - 4},{HY - 4} {HX - 8},{HY} {HX - 14},{HY + 2} Z", fill=_fill(d, c), **OUTLINE)
    return back, front


def pigtails(d, c):
    back = g(path(f"M{HX - 12},{HY - 4} C{HX - 22},{HY + 2} {HX - 22},{HY + 14} {HX - 18},{HY + 22} "
                  f"C{HX - 14},{HY + 14} {HX - 10},{HY + 6} {HX - 8},{HY} Z", fill=_fill(d, c), **OUTLINE),
             circle(HX - 11, HY - 2, 2.8, fill=JADE, stroke=INK, stroke_width=1.2))
    return back, _cap(c, d)


def fringe(d, c):
    front = path(f"M{HX - 14},{HY} C{HX - 16},{HY - 12} {HX - 6},{HY - 19} {HX + 4},{HY - 19} "
                 f"C{HX + 14},{HY - 19} {HX + 22},{HY - 12} {HX + 22},{HY - 4} L{HX + 16},{HY - 2} "
                 f"C{HX + 12},{HY - 8} {HX + 2},{HY - 10} {HX - 6},{HY - 6} L{HX - 8},{HY + 4} Z",
                 fill=_fill(d, c), **OUTLINE)
    under = path(f"M{HX - 13},{HY + 6} C{HX - 14},{HY} {HX - 10},{HY - 2} {HX - 6},{HY - 2}", fill="none",
                 stroke=darker(c, 0.2), stroke_width=2.5, stroke_dasharray="1 1.5")
    return "", g(under, front)


def topknot(d, c):
    knot = g(path(f"M{HX - 2},{HY - 17} C{HX - 4},{HY - 24} {HX + 6},{HY - 26} {HX + 12},{HY - 22} "
                  f"C{HX + 8},{HY - 20} {HX + 4},{HY - 20} {HX + 2},{HY - 16} Z", fill=_fill(d, c), **OUTLINE),
             rect(HX - 3, HY - 20, 5, 4, 1, fill=WHITE, stroke=INK, stroke_width=1))
    side = path(f"M{HX - 14},{HY + 6} C{HX - 18},{HY - 4} {HX - 14},{HY - 12} {HX - 6},{HY - 15} "
                f"L{HX - 4},{HY - 6} C{HX - 6},{HY - 2} {HX - 10},{HY + 4} {HX - 14},{HY + 6} Z",
                fill=_fill(d, c), **OUTLINE)
    shaved = path(f"M{HX - 5},{HY - 15} C{HX + 4},{HY - 17} {HX + 12},{HY - 14} {HX + 15},{HY - 6}",
                  fill="none", stroke=darker(SKIN, 0.2), stroke_width=2.2)
    return "", g(shaved, side, knot)


CUTS = [spiky, long_straight, ponytail, bob, buns, mohawk, wavy, messy, side_swept, puff, curly, bangs_tail,
        pigtails, fringe]
COLOURS = [HAIR_BLACK, HAIR_BROWN, HAIR_BLOND, HAIR_RED, HAIR_SILVER, HAIR_BLUE, HAIR_PINK, HAIR_GREEN,
           ORANGE, VIOLET, TEAL, INDIGO_DARK, WOOD_LIGHT, RED_DARK]


def hair_look(record, index):
    """A cut and a colour for the index-th character hair; different for every character."""
    cut = CUTS[index % len(CUTS)]
    colour = COLOURS[(index * 5 + index // len(CUTS)) % len(COLOURS)]
    return cut, colour


# ---------------------------------------------------------------- head gear: (back, front)


def headband(d, record, rarity):
    band = SKY_DARK if rarity <= 1 else JADE_DARK
    metal = fittings(rarity + 1)
    plate = d.lin([(0, metal[0]), (1, metal[2])])
    tails = path(f"M{HX - 12},{HY - 8} C{HX - 20},{HY - 8} {HX - 24},{HY - 2} {HX - 28},{HY + 4} "
                 f"L{HX - 22},{HY + 2} C{HX - 24},{HY + 8} {HX - 26},{HY + 12} {HX - 28},{HY + 16} "
                 f"C{HX - 20},{HY + 8} {HX - 16},{HY} {HX - 11},{HY - 4} Z", fill=band, **OUTLINE)
    if rarity >= 2:
        tails = g(tails, path(f"M{HX - 12},{HY - 6} C{HX - 22},{HY - 16} {HX - 28},{HY - 12} {HX - 30},{HY - 10}",
                              fill="none", stroke=INK, stroke_width=4.5),
                  path(f"M{HX - 12},{HY - 6} C{HX - 22},{HY - 16} {HX - 28},{HY - 12} {HX - 30},{HY - 10}",
                       fill="none", stroke=band, stroke_width=2.2))
    _, hair = messy(d, HAIR_BLACK if rarity <= 1 else HAIR_BROWN)
    band_shape = path(f"M{HX - 14},{HY - 4} C{HX - 8},{HY - 12} {HX + 8},{HY - 14} {HX + 16},{HY - 8} "
                      f"L{HX + 16},{HY - 3} C{HX + 8},{HY - 8} {HX - 8},{HY - 6} {HX - 13},{HY + 1} Z",
                      fill=band, **OUTLINE)
    crest = g(rect(HX + 5, HY - 13, 11, 8, 1.5, fill=plate, **THIN),
              path(f"M{HX + 8},{HY - 7} L{HX + 10.5},{HY - 11.5} L{HX + 13},{HY - 7}", fill="none", stroke=INK,
                   stroke_width=1.2))
    return tails, g(hair, band_shape, crest)


def straw_hat(d, record, rarity):
    straw = d.lin([(0, lighter(PARCH_DARK, 0.3)), (1, darker(PARCH_DARK, 0.2))])
    _, hair = messy(d, HAIR_BROWN)
    hat = g(path(f"M{HX - 24},{HY - 6} L{HX + 2},{HY - 28} L{HX + 30},{HY - 8} Q{HX + 4},{HY - 2} {HX - 24},{HY - 6} Z",
                 fill=straw, **OUTLINE),
            path(f"M{HX - 14},{HY - 11} L{HX + 2},{HY - 24} M{HX - 4},{HY - 8} L{HX + 3},{HY - 24} "
                 f"M{HX + 8},{HY - 7} L{HX + 4},{HY - 24} M{HX + 19},{HY - 8} L{HX + 5},{HY - 24}",
                 stroke=darker(PARCH_DARK, 0.35), stroke_width=1),
            path(f"M{HX - 10},{HY - 9} Q{HX + 4},{HY - 6} {HX + 18},{HY - 9}", fill="none", stroke=RED_DARK,
                 stroke_width=2.5))
    return "", g(hair, hat)


def cloth_mask(d, record, rarity):
    _, hair = messy(d, HAIR_BLACK)
    mask = g(path(f"M{HX + 3},{HY + 1} L{HX + 18},{HY + 1} L{HX + 21},{HY + 6} C{HX + 18},{HY + 14} "
                  f"{HX + 8},{HY + 18} {HX + 1},{HY + 16} Z", fill=_fill(d, WOOD_DARK), **OUTLINE),
             path(f"M{HX + 1},{HY + 3} L{HX - 14},{HY + 8} L{HX - 10},{HY + 12} L{HX + 1},{HY + 9}",
                  fill=_fill(d, WOOD_DARK), **THIN),
             line(HX + 6, HY + 6, HX + 18, HY + 6, stroke=lighter(WOOD_DARK, 0.3), stroke_width=1))
    return "", g(hair, mask)


def helm(d, record, rarity):
    lacquer = _fill(d, RED)
    metal = fittings(max(rarity, 2) + 1)
    return "", g(path(f"M{HX - 18},{HY + 8} L{HX - 22},{HY + 2} C{HX - 20},{HY - 16} {HX - 4},{HY - 22} "
                      f"{HX + 8},{HY - 20} C{HX + 18},{HY - 18} {HX + 20},{HY - 8} {HX + 18},{HY - 4} "
                      f"L{HX + 6},{HY - 5} C{HX},{HY - 4} {HX - 4},{HY} {HX - 6},{HY + 8} Z", fill=lacquer, **OUTLINE),
                 path(f"M{HX - 18},{HY + 2} L{HX - 6},{HY + 2} M{HX - 20},{HY - 4} L{HX - 4},{HY - 4}",
                      stroke=darker(RED, 0.4), stroke_width=1.4),
                 path(f"M{HX + 4},{HY - 20} C{HX + 6},{HY - 30} {HX + 18},{HY - 30} {HX + 24},{HY - 26} "
                      f"C{HX + 16},{HY - 26} {HX + 10},{HY - 24} {HX + 8},{HY - 19} Z", fill=metal[1], **OUTLINE),
                 circle(HX + 6, HY - 18, 3, fill=metal[1], stroke=INK, stroke_width=1.3))


def veil(d, record, rarity):
    gauze = d.lin([(0, WHITE, 0.85), (1, TEAL_LIGHT, 0.6)])
    back = path(f"M{HX - 6},{HY - 18} C{HX - 24},{HY - 16} {HX - 26},{HY + 10} {HX - 20},{HY + 26} "
                f"L{HX + 4},{HY + 26} L{HX - 2},{HY} Z", fill=gauze, **OUTLINE)
    _, hair = bob(d, HAIR_SILVER)
    front = g(hair,
              path(f"M{HX - 14},{HY - 8} C{HX - 6},{HY - 22} {HX + 12},{HY - 22} {HX + 18},{HY - 8} "
                   f"C{HX + 10},{HY - 14} {HX - 4},{HY - 14} {HX - 14},{HY - 8} Z", fill=gauze, **OUTLINE),
              *[circle(HX - 10 + i * 6, HY - 14 + abs(i - 2) * 1.2, 1.8, fill=TEAL, stroke=INK, stroke_width=0.8)
                for i in range(5)])
    return back, front


def wolf_helm(d, record, rarity):
    fur = _fill(d, FUR)
    return "", g(path(f"M{HX - 18},{HY + 10} C{HX - 22},{HY - 6} {HX - 12},{HY - 20} {HX + 2},{HY - 20} "
                      f"L{HX + 26},{HY - 10} L{HX + 24},{HY - 4} L{HX + 12},{HY - 4} C{HX + 4},{HY - 6} "
                      f"{HX - 4},{HY} {HX - 6},{HY + 10} Z", fill=fur, **OUTLINE),
                 path(f"M{HX - 8},{HY - 18} L{HX - 6},{HY - 30} L{HX + 2},{HY - 20} Z", fill=fur, **OUTLINE),
                 path(f"M{HX - 6},{HY - 20} L{HX - 5},{HY - 26} L{HX - 1},{HY - 21} Z", fill=PINK_SOFT),
                 ellipse(HX + 10, HY - 13, 2, 1.5, fill=GOLD, stroke=INK, stroke_width=0.8),
                 path(f"M{HX + 14},{HY - 4} L{HX + 16},{HY} L{HX + 18},{HY - 4} L{HX + 20},{HY} L{HX + 22},{HY - 4}",
                      fill=BONE, stroke=INK, stroke_width=1),
                 circle(HX + 25, HY - 8.5, 1.5, fill=INK))


def crown(d, record, rarity, serpent=False):
    gold = d.lin([(0, GOLD_LIGHT), (1, GOLD_DARK)])
    if serpent:
        back, hair = long_straight(d, HAIR_BLACK)
        band = path(f"M{HX - 12},{HY - 12} C{HX - 2},{HY - 18} {HX + 10},{HY - 18} {HX + 16},{HY - 12} "
                    f"L{HX + 14},{HY - 8} C{HX + 8},{HY - 12} {HX - 4},{HY - 12} {HX - 10},{HY - 8} Z",
                    fill=gold, **THIN)
        snake = g(path(f"M{HX + 2},{HY - 16} C{HX - 2},{HY - 26} {HX + 8},{HY - 30} {HX + 12},{HY - 24}",
                       fill="none", stroke=INK, stroke_width=5),
                  path(f"M{HX + 2},{HY - 16} C{HX - 2},{HY - 26} {HX + 8},{HY - 30} {HX + 12},{HY - 24}",
                       fill="none", stroke=JADE, stroke_width=2.6),
                  ellipse(HX + 13, HY - 23, 3.4, 2.4, fill=JADE, stroke=INK, stroke_width=1.2),
                  circle(HX + 14, HY - 23.5, 0.8, fill=RED))
        return back, g(hair, band, snake, circle(HX + 2, HY - 15, 2, fill=RED, stroke=INK, stroke_width=0.8))
    _, hair = messy(d, HAIR_BROWN)
    spikes = (f"M{HX - 14},{HY - 8} L{HX - 16},{HY - 24} L{HX - 8},{HY - 16} L{HX - 2},{HY - 28} "
              f"L{HX + 4},{HY - 18} L{HX + 12},{HY - 27} L{HX + 14},{HY - 12} C{HX + 4},{HY - 14} "
              f"{HX - 6},{HY - 13} {HX - 14},{HY - 8} Z")
    feather = path(f"M{HX - 14},{HY - 12} C{HX - 26},{HY - 22} {HX - 22},{HY - 30} {HX - 14},{HY - 30} "
                   f"C{HX - 16},{HY - 24} {HX - 14},{HY - 18} {HX - 12},{HY - 14} Z", fill=RED, **THIN)
    return feather, g(hair, path(spikes, fill=gold, **OUTLINE),
                      circle(HX - 2, HY - 14, 2.2, fill=JADE, stroke=INK, stroke_width=0.8),
                      circle(HX + 8, HY - 15, 2, fill=RED, stroke=INK, stroke_width=0.8))


def hood(d, record, rarity, masked=False):
    cloth = INDIGO if masked else SHADOW
    fill = _fill(d, cloth)
    back = path(f"M{HX - 4},{HY - 20} C{HX - 24},{HY - 20} {HX - 26},{HY + 6} {HX - 18},{HY + 26} "
                f"L{HX + 6},{HY + 26} L{HX + 2},{HY + 14} Z", fill=fill, **OUTLINE)
    front = path(f"M{HX - 16},{HY + 14} C{HX - 22},{HY - 6} {HX - 10},{HY - 22} {HX + 6},{HY - 20} "
                 f"C{HX + 18},{HY - 18} {HX + 22},{HY - 6} {HX + 20},{HY + 2} C{HX + 16},{HY - 6} "
                 f"{HX + 4},{HY - 10} {HX - 2},{HY - 4} C{HX - 6},{HY + 2} {HX - 8},{HY + 10} {HX - 6},{HY + 16} Z",
                 fill=fill, **OUTLINE)
    parts = [front]
    if masked:
        parts.append(path(f"M{HX + 2},{HY + 2} L{HX + 19},{HY + 2} L{HX + 21},{HY + 7} C{HX + 16},{HY + 15} "
                          f"{HX + 8},{HY + 17} {HX + 1},{HY + 15} Z", fill=_fill(d, INDIGO_DARK), **OUTLINE))
    else:
        parts.append(path(f"M{HX + 4},{HY - 2} L{HX + 16},{HY - 2}", stroke=RED, stroke_width=1.6))
    return back, g(*parts)


def mane(d, record, rarity):
    import math
    tufts = []
    for i in range(9):
        a = math.radians(110 + i * 22)
        x, y = HX - 2 + 18 * math.cos(a), HY - 4 + 18 * math.sin(a)
        tufts.append(poly([(HX - 2 + 10 * math.cos(a - 0.25), HY - 4 + 10 * math.sin(a - 0.25)), (x, y),
                           (HX - 2 + 10 * math.cos(a + 0.25), HY - 4 + 10 * math.sin(a + 0.25))],
                          fill=_fill(d, HAIR_SILVER), **THIN))
    marks = g(path(f"M{HX + 8},{HY + 3} L{HX + 14},{HY + 2} M{HX + 8},{HY + 6} L{HX + 13},{HY + 6}",
                   stroke=RED, stroke_width=1.6))
    return g(*tufts), g(_cap(HAIR_SILVER, d), marks)


def braids(d, record, rarity):
    braid = []
    for i in range(5):
        braid.append(ellipse(HX - 16 + i * 0.6, HY + 2 + i * 5, 3.6, 3.2, fill=_fill(d, HAIR_BROWN), **THIN))
    flower = g(*[circle(HX - 8 + 3.2 * dx, HY - 16 + 3.2 * dy, 2.4, fill=PINK_SOFT, stroke=INK, stroke_width=0.8)
                 for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))],
               circle(HX - 8, HY - 16, 1.6, fill=GOLD))
    return g(*braid, circle(HX - 14, HY + 28, 2.4, fill=JADE, stroke=INK, stroke_width=0.8)), g(_cap(HAIR_BROWN, d), flower)


def fox_mask(d, record, rarity):
    _, hair = long_straight(d, HAIR_SILVER)
    mask = g(path(f"M{HX + 2},{HY - 10} L{HX + 4},{HY - 20} L{HX + 10},{HY - 12} C{HX + 16},{HY - 12} "
                  f"{HX + 20},{HY - 6} {HX + 26},{HY + 2} L{HX + 18},{HY + 6} C{HX + 14},{HY + 12} "
                  f"{HX + 6},{HY + 12} {HX + 2},{HY + 8} Z", fill=_fill(d, WHITE), **OUTLINE),
             path(f"M{HX + 5},{HY - 17} L{HX + 6},{HY - 12} L{HX + 9},{HY - 12.5} Z", fill=RED),
             path(f"M{HX + 9},{HY - 4} Q{HX + 13},{HY - 8} {HX + 17},{HY - 3} Q{HX + 13},{HY - 2} {HX + 9},{HY - 4} Z",
                  fill=RED, stroke=INK, stroke_width=1),
             path(f"M{HX + 14},{HY + 4} Q{HX + 18},{HY + 6} {HX + 22},{HY + 3}", fill="none", stroke=RED,
                  stroke_width=1.5))
    return "", g(hair, mask)


def iron_mask(d, record, rarity):
    _, hair = spiky(d, HAIR_BLACK)
    metal = d.lin([(0, STEEL), (1, STEEL_DARK)])
    guard = g(path(f"M{HX + 3},{HY + 2} L{HX + 19},{HY + 1} L{HX + 22},{HY + 6} L{HX + 16},{HY + 15} "
                   f"L{HX + 2},{HY + 16} Z", fill=metal, **OUTLINE),
              *[line(HX + x, HY + 4, HX + x, HY + 14, stroke=INK, stroke_width=1.2) for x in (8, 12, 16)],
              path(f"M{HX + 2},{HY + 5} L{HX - 12},{HY + 6}", stroke=INK, stroke_width=3.5),
              path(f"M{HX + 2},{HY + 5} L{HX - 12},{HY + 6}", stroke=RED_DARK, stroke_width=1.8))
    scar = path(f"M{HX + 8},{HY - 8} L{HX + 12},{HY - 2}", stroke=RED_DARK, stroke_width=1.4)
    return "", g(hair, guard, scar)


def pumpkin(d, record, rarity):
    body = d.rad([(0, ORANGE_LIGHT), (0.6, ORANGE), (1, ORANGE_DARK)], cx=0.4, cy=0.35, r=0.7)
    return "", g(ellipse(HX + 2, HY - 1, 20, 17, fill=body, **OUTLINE),
                 path(f"M{HX - 8},{HY - 16} Q{HX - 12},{HY} {HX - 8},{HY + 15} M{HX + 2},{HY - 18} L{HX + 2},{HY + 16} "
                      f"M{HX + 12},{HY - 16} Q{HX + 16},{HY} {HX + 12},{HY + 15}", fill="none",
                      stroke=ORANGE_DARK, stroke_width=1.4),
                 path(f"M{HX},{HY - 17} C{HX - 2},{HY - 24} {HX + 4},{HY - 26} {HX + 8},{HY - 24}", fill="none",
                      stroke=JADE_DARK, stroke_width=3.5, stroke_linecap="round"),
                 poly([(HX + 6, HY - 6), (HX + 10, HY - 1), (HX + 3, HY - 1)], fill=GOLD_LIGHT, stroke=INK,
                      stroke_width=1),
                 poly([(HX + 14, HY - 6), (HX + 18, HY - 1), (HX + 11, HY - 1)], fill=GOLD_LIGHT, stroke=INK,
                      stroke_width=1),
                 path(f"M{HX + 2},{HY + 6} L{HX + 6},{HY + 9} L{HX + 10},{HY + 6} L{HX + 14},{HY + 9} "
                      f"L{HX + 18},{HY + 5} Q{HX + 10},{HY + 14} {HX + 2},{HY + 6} Z", fill=GOLD_LIGHT, stroke=INK,
                      stroke_width=1))


def top_hat(d, record, rarity):
    _, hair = bob(d, HAIR_BLACK)
    hat = d.lin([(0, lighter(SHADOW, 0.3)), (1, SHADOW_DARK)])
    band = g(rect(HX - 8, HY - 19, 22, 5, 0.5, fill=BONE, stroke=INK, stroke_width=1),
             *[circle(HX - 6 + i * 5, HY - 16.5, 1.1, fill=BONE_DARK) for i in range(5)])
    return "", g(hair, rect(HX - 8, HY - 34, 22, 20, 2, fill=hat, **OUTLINE),
                 path(f"M{HX - 18},{HY - 12} Q{HX + 3},{HY - 18} {HX + 24},{HY - 12} L{HX + 22},{HY - 10} "
                      f"Q{HX + 3},{HY - 15} {HX - 16},{HY - 10} Z", fill=hat, **THIN),
                 band, circle(HX + 10, HY - 24, 2.4, fill=BONE, stroke=INK, stroke_width=0.8),
                 circle(HX + 9.2, HY - 24.4, 0.6, fill=INK), circle(HX + 10.8, HY - 24.4, 0.6, fill=INK))


PINK_SOFT = lighter(HAIR_PINK, 0.2)

GEAR = [("headband", headband), ("straw hat", straw_hat), ("bandit mask", cloth_mask), ("helm", None),
        ("veil", veil), ("crown", None), ("hood", None), ("spirit mask", fox_mask), ("zane", iron_mask),
        ("mane", mane), ("braids", braids), ("topknot", None), ("pumpkin", pumpkin), ("top hat", top_hat)]


def _hair_index(record):
    """Where the record stands among the character hairs of the shipped records, by icon number."""
    import json
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "server", "data", "items.json"), encoding="utf-8") as f:
        hairs = sorted((r for r in json.load(f)["items"] if r["id"] // 100000 == 15 and "hair" in r["name"].lower()),
                       key=lambda r: int(r["icon"][4:]))
    names = [r["icon"] for r in hairs]
    return names.index(record["icon"]) if record["icon"] in names else int(rng(record["icon"]).random() * 97)


def head_icon(record):
    name, rarity = record["name"], int(record.get("rarity", 1))
    words = name.lower()
    d = Draw()
    kind = "hair"
    back, front = "", ""
    if "wolf" in words:
        kind, (back, front) = "wolf helm", wolf_helm(d, record, rarity)
    elif "helm" in words:
        kind, (back, front) = "helm", helm(d, record, rarity)
    elif "serpent" in words:
        kind, (back, front) = "serpent crown", crown(d, record, rarity, serpent=True)
    elif "crown" in words:
        kind, (back, front) = "crown", crown(d, record, rarity)
    elif "hood" in words:
        kind, (back, front) = "hood", hood(d, record, rarity, masked="zaemon" in words)
    elif "topknot" in words:
        kind = "topknot"
        back, front = topknot(d, HAIR_BROWN if "wanderer" in words else INDIGO_DARK)
    else:
        for key, draw in GEAR:
            if key in words and draw:
                kind, (back, front) = key, draw(d, record, rarity)
                break
        else:
            cut, colour = hair_look(record, _hair_index(record))
            kind = f"{cut.__name__.replace('_', ' ')} hair"
            back, front = cut(d, colour)
    d.add(glow(d, rarity))
    d.add(back, face(d), front)
    d.add(sparkles(rarity, ((55, 12), (8, 56))))
    return d.sprite(record["icon"], SIZE, SIZE, f"{name}: head in profile wearing {kind}, {finish_words(rarity)}")
