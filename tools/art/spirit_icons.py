"""Guardian icons (the "guardian" sheets) and tama icons ("tama1"). A guardian is its face on a disc
tinted by its attribute (two halves for two attributes), rimmed by rarity; its animal comes from
its name (kitsune, tanuki, karasu, komainu), extra tails and marks from the rest. A tama is an orb
coloured and marked by its effect, richer at a higher rarity."""
from icon_kit import C, OUTLINE, SIZE, THIN, darker, finish_words, fittings, glow, lighter, sparkles
from icons import ATTRIBUTES
from svg import (Draw, circle, ellipse, g, line, path, poly, rect, BRONZE, BRONZE_DARK, GOLD, GOLD_DARK,
                 GOLD_LIGHT, HAIR_BLACK, INDIGO, INK, IRON_DARK, JADE, ORANGE, ORANGE_LIGHT, PARCH, RED,
                 RED_DARK, SILVER, SILVER_DARK, STEEL, STEEL_DARK, TEAL, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT)


def _fill(d, colour):
    return d.lin([(0, lighter(colour, 0.35)), (0.6, colour), (1, darker(colour, 0.3))], x1=0, y1=0, x2=0.5, y2=1)


def _attributes(record):
    return [int(a) for a in str(record.get("attribute", "")).split(",") if a.strip().isdigit()] or [1]


def disc(d, record):
    """The tinted disc: the attribute's colours, split in two halves for two attributes, rimmed by
    bronze, silver or gold by rarity."""
    rarity = int(record.get("rarity", 1))
    attrs = _attributes(record)
    rim = {1: (BRONZE, BRONZE_DARK), 2: (SILVER, SILVER_DARK)}.get(rarity, (GOLD, GOLD_DARK))
    parts = []
    first = ATTRIBUTES.get(attrs[0], ATTRIBUTES[1])[1]
    parts.append(circle(C, C, 29, fill=d.rad([(0, first[0]), (0.7, first[1]), (1, first[2])], cx=0.4, cy=0.35,
                                             r=0.75)))
    if len(attrs) > 1:
        second = ATTRIBUTES.get(attrs[1], ATTRIBUTES[1])[1]
        parts.append(path(f"M{C + 29},{C} A29,29 0 0 1 {C - 29},{C} Z",
                          fill=d.rad([(0, second[0]), (0.7, second[1]), (1, second[2])], cx=0.5, cy=0.2, r=0.8)))
    parts.append(circle(C, C, 29, fill="none", stroke=INK, stroke_width=5))
    parts.append(circle(C, C, 29, fill="none", stroke=rim[0], stroke_width=2.6))
    parts.append(circle(C, C, 26.2, fill="none", stroke=rim[1], stroke_width=1))
    return g(*parts)


def _eye(x, y, s=1.0, colour=INK):
    return g(ellipse(x, y, 2.4 * s, 2.8 * s, fill=colour), circle(x - 0.8 * s, y - 1 * s, 0.8 * s, fill=WHITE))


def fox(d, record, tails=1, sage=False):
    fur = _fill(d, ORANGE)
    parts = []
    # The sage's three tails fan out behind its head, inside the disc.
    for a in ((-75, 20, 62) if tails > 1 else ()):
        parts.append(g(path("M-4,0 C-10,-10 -6,-18 0,-23 C6,-18 10,-10 4,0 Z", fill=fur, **THIN),
                       path("M0,-23 C3,-20 4,-18 4,-16 L-4,-16 C-4,-18 -3,-20 0,-23 Z", fill=WHITE, stroke=INK,
                            stroke_width=1),
                       transform=f"translate({C + (-4 if a < 0 else 6)},{C + 14}) rotate({a})"))
    parts += [path(f"M{C - 16},{C - 2} L{C - 18},{C - 22} L{C - 6},{C - 12} L{C + 6},{C - 12} L{C + 18},{C - 22} "
                   f"L{C + 16},{C - 2} C{C + 16},{C + 10} {C + 6},{C + 18} {C},{C + 20} C{C - 6},{C + 18} "
                   f"{C - 16},{C + 10} {C - 16},{C - 2} Z", fill=fur, **OUTLINE),
              path(f"M{C - 15},{C - 18} L{C - 10},{C - 12} L{C - 14},{C - 8} Z", fill=INK),
              path(f"M{C + 15},{C - 18} L{C + 10},{C - 12} L{C + 14},{C - 8} Z", fill=INK),
              path(f"M{C - 12},{C + 4} C{C - 6},{C + 2} {C - 2},{C + 8} {C},{C + 18} C{C + 2},{C + 8} {C + 6},{C + 2} "
                   f"{C + 12},{C + 4} C{C + 10},{C + 14} {C + 4},{C + 19} {C},{C + 20} C{C - 4},{C + 19} "
                   f"{C - 10},{C + 14} {C - 12},{C + 4} Z", fill=WHITE, stroke=INK, stroke_width=1.2),
              _eye(C - 7, C + 1, 0.9), _eye(C + 7, C + 1, 0.9),
              ellipse(C, C + 13, 2.4, 1.8, fill=INK)]
    if sage:
        parts += [path(f"M{C},{C - 12} L{C - 2},{C - 6} L{C},{C - 4} L{C + 2},{C - 6} Z", fill=RED),
                  path(f"M{C - 12},{C - 3} L{C - 6},{C - 5} M{C + 12},{C - 3} L{C + 6},{C - 5}", stroke=RED,
                       stroke_width=1.6)]
    else:
        parts.append(path(f"M{C - 3},{C - 10} Q{C},{C - 15} {C + 3},{C - 10} Q{C},{C - 8} {C - 3},{C - 10} Z",
                          fill=ORANGE_LIGHT, stroke=RED, stroke_width=1))
    return g(*parts)


def tanuki(d, record):
    fur = _fill(d, WOOD_LIGHT)
    return g(circle(C - 14, C - 14, 6, fill=fur, **OUTLINE), circle(C + 14, C - 14, 6, fill=fur, **OUTLINE),
             circle(C - 14, C - 14, 2.6, fill=WOOD_DARK), circle(C + 14, C - 14, 2.6, fill=WOOD_DARK),
             ellipse(C, C + 2, 18, 16, fill=fur, **OUTLINE),
             path(f"M{C - 15},{C - 2} C{C - 10},{C - 8} {C - 3},{C - 2} {C - 3},{C + 4} C{C - 6},{C + 8} "
                  f"{C - 13},{C + 8} {C - 15},{C - 2} Z", fill=WOOD_DARK),
             path(f"M{C + 15},{C - 2} C{C + 10},{C - 8} {C + 3},{C - 2} {C + 3},{C + 4} C{C + 6},{C + 8} "
                  f"{C + 13},{C + 8} {C + 15},{C - 2} Z", fill=WOOD_DARK),
             _eye(C - 8, C + 1, 0.8, WHITE), _eye(C + 8, C + 1, 0.8, WHITE),
             circle(C - 8, C + 1.5, 1.4, fill=INK), circle(C + 8, C + 1.5, 1.4, fill=INK),
             ellipse(C, C + 10, 7, 5, fill=PARCH, stroke=INK, stroke_width=1.2),
             ellipse(C, C + 8.5, 2.6, 1.8, fill=INK),
             # The monk's little drum and beads.
             g(ellipse(C + 19, C + 19, 6, 4, fill=RED, stroke=INK, stroke_width=1.4),
               ellipse(C + 19, C + 17.5, 6, 2.2, fill=PARCH, stroke=INK, stroke_width=1)),
             *[circle(C - 10 + i * 4, C + 20 + (abs(i - 2)) * -0.8, 1.6, fill=GOLD_DARK, stroke=INK, stroke_width=0.6)
               for i in range(6)])


def crow(d, record):
    feathers = _fill(d, HAIR_BLACK)
    return g(path(f"M{C - 20},{C + 14} C{C - 22},{C - 6} {C - 10},{C - 20} {C + 2},{C - 18} C{C + 14},{C - 16} "
                  f"{C + 18},{C - 6} {C + 16},{C + 4} C{C + 14},{C + 14} {C + 2},{C + 20} {C - 20},{C + 14} Z",
                  fill=feathers, **OUTLINE),
             path(f"M{C - 6},{C - 17} L{C - 10},{C - 24} L{C - 2},{C - 18} M{C + 2},{C - 18} L{C + 2},{C - 26} "
                  f"L{C + 6},{C - 17}", fill=feathers, **THIN),
             path(f"M{C + 10},{C - 4} L{C + 28},{C + 2} L{C + 10},{C + 8} Z", fill=GOLD, **OUTLINE),
             line(C + 11, C + 2, C + 24, C + 2, stroke=GOLD_DARK, stroke_width=1),
             circle(C + 5, C - 4, 4.5, fill=GOLD_LIGHT, stroke=INK, stroke_width=1.3),
             circle(C + 6, C - 4, 2, fill=INK),
             path(f"M{C - 14},{C + 4} C{C - 8},{C} {C - 2},{C + 4} {C + 2},{C + 10}", fill="none", stroke=INDIGO,
                  stroke_width=1.6),
             path(f"M{C - 16},{C + 10} C{C - 10},{C + 6} {C - 4},{C + 10} {C},{C + 14}", fill="none", stroke=INDIGO,
                  stroke_width=1.6))


def komainu(d, record):
    stone = _fill(d, STEEL)
    import math
    mane = []
    for i in range(12):
        a = math.radians(i * 30)
        mane.append(circle(C + 17 * math.cos(a), C - 1 + 17 * math.sin(a), 6.5, fill=_fill(d, STEEL_DARK), **THIN))
    return g(*mane,
             circle(C, C - 1, 15, fill=stone, **OUTLINE),
             path(f"M{C - 12},{C - 8} Q{C - 7},{C - 13} {C - 2},{C - 8} M{C + 12},{C - 8} Q{C + 7},{C - 13} {C + 2},{C - 8}",
                  fill="none", stroke=INK, stroke_width=2.2),
             circle(C - 7, C - 4, 3, fill=GOLD, stroke=INK, stroke_width=1.2), circle(C - 7, C - 4, 1.2, fill=INK),
             circle(C + 7, C - 4, 3, fill=GOLD, stroke=INK, stroke_width=1.2), circle(C + 7, C - 4, 1.2, fill=INK),
             ellipse(C, C + 3, 4.5, 3, fill=IRON_DARK, stroke=INK, stroke_width=1.2),
             path(f"M{C - 9},{C + 7} Q{C},{C + 16} {C + 9},{C + 7} Z", fill=RED_DARK, stroke=INK, stroke_width=1.4),
             path(f"M{C - 6},{C + 8} L{C - 4.5},{C + 11} L{C - 3},{C + 8.5} M{C + 6},{C + 8} L{C + 4.5},{C + 11} "
                  f"L{C + 3},{C + 8.5}", fill=WHITE, stroke=INK, stroke_width=0.6),
             path(f"M{C - 3},{C - 15} Q{C},{C - 19} {C + 3},{C - 15}", fill="none", stroke=JADE, stroke_width=2))


def guardian_icon(record):
    name, rarity = record["name"], int(record.get("rarity", 1))
    words = name.lower()
    d = Draw()
    d.add(glow(d, rarity, r=32))
    d.add(disc(d, record))
    if "kitsune" in words or "fox" in words:
        sage = "sage" in words
        animal, body = "fox", fox(d, record, tails=3 if sage else 1, sage=sage)
    elif "tanuki" in words:
        animal, body = "tanuki", tanuki(d, record)
    elif "karasu" in words or "crow" in words:
        animal, body = "crow", crow(d, record)
    else:
        animal, body = "stone lion", komainu(d, record)
    d.add(body)
    d.add(sparkles(rarity, ((55, 9), (9, 55))))
    attrs = "+".join(ATTRIBUTES.get(a, ("?",))[0] for a in _attributes(record))
    return d.sprite(record["icon"], SIZE, SIZE, f"{name}: {animal} face on a {attrs} disc, {finish_words(rarity)}")


# ---------------------------------------------------------------- tama

# Effect number: (colour, mark, words).
TAMA_EFFECTS = {1: (RED, "fist", "might"), 3: (WOOD, "stone", "stone"), 16: (JADE, "heart", "vigor"),
                18: (TEAL, "swirl", "wind")}


def _mark(kind):
    style = dict(fill=WHITE, fill_opacity=0.92, stroke=INK, stroke_width=1.4, stroke_linejoin="round")
    if kind == "fist":
        return g(rect(C - 8, C - 6, 16, 13, 4, **style),
                 path(f"M{C - 4},{C - 6} V{C - 1} M{C},{C - 6} V{C - 1} M{C + 4},{C - 6} V{C - 1}", stroke=INK,
                      stroke_width=1.2),
                 rect(C - 11, C - 2, 6, 8, 3, **style))
    if kind == "stone":
        return poly([(C - 10, C + 6), (C - 7, C - 4), (C, C - 9), (C + 8, C - 5), (C + 10, C + 5), (C, C + 9)], **style)
    if kind == "heart":
        return path(f"M{C},{C + 9} C{C - 14},{C} {C - 10},{C - 10} {C},{C - 4} C{C + 10},{C - 10} {C + 14},{C} "
                    f"{C},{C + 9} Z", **style)
    return g(path(f"M{C - 10},{C - 2} L{C + 3},{C - 2} A4,4 0 1 0 {C - 1},{C - 6} M{C - 10},{C + 4} L{C + 6},{C + 4} "
                  f"A4,4 0 1 1 {C + 2},{C + 8}", fill="none", stroke=INK, stroke_width=5.5, stroke_linecap="round"),
             path(f"M{C - 10},{C - 2} L{C + 3},{C - 2} A4,4 0 1 0 {C - 1},{C - 6} M{C - 10},{C + 4} L{C + 6},{C + 4} "
                  f"A4,4 0 1 1 {C + 2},{C + 8}", fill="none", stroke=WHITE, stroke_width=2.6, stroke_linecap="round"))


def tama_icon(record):
    name, rarity = record["name"], int(record.get("rarity", 1))
    colour, mark, word = TAMA_EFFECTS.get(int(record.get("effect", 0)), (INDIGO, "stone", "spirit"))
    light, mid, dark = lighter(colour, 0.55), colour, darker(colour, 0.4)
    d = Draw()
    d.add(glow(d, rarity + 1, colour=lighter(colour, 0.3), r=31))
    r = 22 if rarity <= 1 else 24
    face = d.rad([(0, light), (0.55, mid), (1, dark)], cx=0.38, cy=0.32, r=0.7)
    d.add(circle(C, C + 1.5, r, fill=darker(dark, 0.3)))
    d.add(circle(C, C, r, fill=face, **OUTLINE))
    d.add(_mark(mark))
    d.add(ellipse(C - r * 0.38, C - r * 0.45, r * 0.3, r * 0.18, fill=WHITE, fill_opacity=0.75))
    if rarity >= 2:
        metal = fittings(3)
        d.add(circle(C, C, r + 3.5, fill="none", stroke=INK, stroke_width=4.5))
        d.add(circle(C, C, r + 3.5, fill="none", stroke=metal[1], stroke_width=2.2))
        for a in (0, 90, 180, 270):
            d.add(g(poly([(0, -r - 7), (3, -r - 3.5), (0, -r), (-3, -r - 3.5)], fill=metal[0], stroke=INK,
                         stroke_width=1), transform=f"translate({C},{C}) rotate({a})"))
    d.add(sparkles(rarity, ((54, 10), (10, 54))))
    return d.sprite(record["icon"], SIZE, SIZE, f"{name}: {word} orb, {finish_words(rarity)}")
