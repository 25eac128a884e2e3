"""Clothing icons (the "clothing" sheets): every garment stands front-facing, collar at the top.
Its cut comes from its name (tunic, vest, coat, armor, robe, pelt, kimono, hakama, cloak,
tailcoat), its cloth colour and pattern from the rest of the name, its trim from its rarity."""
from icon_kit import OUTLINE, SIZE, darker, finish_words, fittings, glow, lighter, rng, sparkles
from svg import (Draw, circle, g, line, path, poly, rect, BONE, BONE_DARK, FUR, FUR_DARK, GOLD, GOLD_DARK,
                 HAIR_BROWN, INDIGO, INDIGO_DARK, INK, JADE, JADE_DARK, JADE_LIGHT, ORANGE, ORANGE_DARK,
                 PARCH, RED, RED_DARK, SHADOW_DARK, SKY_DARK, TEAL, TEAL_LIGHT, VIOLET, VIOLET_DARK,
                 VIOLET_LIGHT, WOOD, WOOD_DARK, WOOD_LIGHT, SILVER)

# Cloth colours by a word of the name; the first word found wins.
CLOTH = [("village", SKY_DARK), ("padded", JADE_DARK), ("rough", WOOD), ("bandit", WOOD_DARK), ("clan", RED),
         ("spirit", TEAL), ("tessaroc", INDIGO), ("wolf", FUR), ("serpent", JADE), ("hex", VIOLET),
         ("sage", ORANGE), ("healer", PARCH), ("wanderer", HAIR_BROWN), ("swallow", INDIGO_DARK),
         ("pumpkin", ORANGE), ("bones", SHADOW_DARK)]


def _cloth(d, colour):
    return d.lin([(0, lighter(colour, 0.3)), (0.6, colour), (1, darker(colour, 0.3))], x1=0, y1=0, x2=1, y2=1)


def _trim(rarity, colour):
    """The edging of a garment: a darker cloth tone, silver at rarity 2, gold at 3."""
    if rarity >= 3:
        return GOLD
    if rarity == 2:
        return lighter(colour, 0.55)
    return darker(colour, 0.25)


def _pattern(name, d, clip):
    words = name.lower()
    parts = []
    if "padded" in words:
        for x in (20, 28, 36, 44):
            parts.append(line(x, 14, x, 56, stroke=INK, stroke_width=1, stroke_opacity=0.35))
        for y in (24, 34, 44):
            parts.append(line(12, y, 52, y, stroke=INK, stroke_width=1, stroke_opacity=0.35))
    if "serpent" in words:
        for row, y in enumerate(range(20, 58, 6)):
            for x in range(10 + (row % 2) * 3, 56, 6):
                parts.append(path(f"M{x - 3},{y} A3,3 0 0 0 {x + 3},{y}", fill="none", stroke=JADE_LIGHT,
                                  stroke_width=1.1, stroke_opacity=0.7))
    if "hex" in words:
        for x, y in ((22, 36), (42, 44), (30, 50)):
            parts.append(g(circle(x, y, 4, fill="none", stroke=VIOLET_LIGHT, stroke_width=1.2),
                           path(f"M{x},{y - 4} L{x},{y + 4} M{x - 3.5},{y - 2} L{x + 3.5},{y + 2}", stroke=VIOLET_LIGHT,
                                stroke_width=1.1)))
    if "bones" in words:
        for x, y, a in ((22, 30, 30), (42, 30, -30), (32, 44, 0), (24, 52, -20), (40, 52, 20)):
            parts.append(g(rect(-5, -1.2, 10, 2.4, 1, fill=BONE), circle(-5, -1.5, 1.8, fill=BONE),
                           circle(-5, 1.5, 1.8, fill=BONE), circle(5, -1.5, 1.8, fill=BONE),
                           circle(5, 1.5, 1.8, fill=BONE), transform=f"translate({x},{y}) rotate({a})"))
    if "rough" in words or "bandit" in words:
        parts.append(rect(16, 40, 9, 8, 1, fill=darker(WOOD_LIGHT, 0.1), stroke=INK, stroke_width=1,
                          stroke_dasharray="2 1.5"))
    if "healer" in words:
        parts.append(path("M32,43 V57 M25,50 H39", stroke=INK, stroke_width=8, stroke_linecap="round"))
        parts.append(path("M32,43 V57 M25,50 H39", stroke=JADE, stroke_width=4.5, stroke_linecap="round"))
    if "spirit" in words:
        for x, y in ((22, 54), (41, 50), (31, 58)):
            parts.append(path(f"M{x},{y} q5,-7 0,-13 q8,5 3,13 z", fill=TEAL_LIGHT, stroke=INK, stroke_width=0.8))
    if "sage" in words:
        for x in (24, 40):
            parts.append(rect(x - 2.5, 8, 5, 52, 1, fill=GOLD, stroke=INK, stroke_width=1.2))
            parts.append(circle(x, 56, 1.6, fill=RED_DARK))
    if "swallow" in words:
        parts.append(path("M24,34 L32,38 L40,34 L36,40 L32,38 L28,40 Z", fill=SILVER, stroke=INK, stroke_width=0.8))
    if "tessaroc" in words:
        parts.append(g(circle(32, 36, 5.5, fill=GOLD, stroke=INK, stroke_width=1.2),
                       poly([(32, 32), (35, 36), (32, 40), (29, 36)], fill=RED)))
    return g(*parts, clip_path=clip) if parts else ""


def _sleeves(d, cloth, trim, long=True, wide=False):
    reach = 24 if wide else 20
    low = 44 if long else 30
    left = (f"M18,12 L{32 - reach - 4},{low - 14} L{32 - reach + (2 if wide else 4)},{low} "
            f"L{24 if wide else 20},{low - 8 if wide else low - 4} Z")
    right = left.replace("M18", "M46")
    right = (f"M46,12 L{32 + reach + 4},{low - 14} L{32 + reach - (2 if wide else 4)},{low} "
             f"L{40 if wide else 44},{low - 8 if wide else low - 4} Z")
    return g(path(left, fill=cloth, **OUTLINE), path(right, fill=cloth, **OUTLINE),
             line(32 - reach + (2 if wide else 4), low, 32 - reach - 4 + 3, low - 14 + 4, stroke=trim, stroke_width=2),
             line(32 + reach - (2 if wide else 4), low, 32 + reach + 4 - 3, low - 14 + 4, stroke=trim, stroke_width=2))


def tunic(d, name, colour, rarity):
    cloth, trim = _cloth(d, colour), _trim(rarity, colour)
    body = "M20,10 L27,7 Q32,14 37,7 L44,10 L46,50 Q32,54 18,50 Z"
    clip = d.clip(path(body))
    return g(_sleeves(d, cloth, trim, long=False),
             path(body, fill=cloth, **OUTLINE), _pattern(name, d, clip),
             path("M27,7 Q32,14 37,7", fill="none", stroke=trim, stroke_width=2.5),
             rect(18.5, 34, 27, 5, 1, fill=darker(colour, 0.4), stroke=INK, stroke_width=1.5),
             rect(29.5, 33, 5, 7, 1, fill=fittings(rarity)[1], stroke=INK, stroke_width=1.2))


def vest(d, name, colour, rarity):
    cloth, trim = _cloth(d, colour), _trim(rarity, colour)
    body = "M18,10 L26,7 L32,30 L38,7 L46,10 Q50,28 46,52 L18,52 Q14,28 18,10 Z"
    clip = d.clip(path(body))
    return g(path(body, fill=cloth, **OUTLINE), _pattern(name, d, clip),
             path("M26,7 L32,30 L38,7", fill="none", stroke=trim, stroke_width=2),
             path("M32,30 V52", stroke=INK, stroke_width=1.6),
             *[circle(34.5, y, 1.6, fill=fittings(rarity)[1], stroke=INK, stroke_width=0.8) for y in (36, 42, 48)])


def coat(d, name, colour, rarity):
    cloth, trim = _cloth(d, colour), _trim(rarity, colour)
    body = "M19,9 L27,6 L32,24 L37,6 L45,9 L49,58 L15,58 Z"
    clip = d.clip(path(body))
    return g(_sleeves(d, cloth, trim, long=True),
             path(body, fill=cloth, **OUTLINE), _pattern(name, d, clip),
             path("M27,6 L32,24 L37,6", fill=darker(colour, 0.45), stroke=INK, stroke_width=1.5),
             path("M27,6 L24,20 L32,24 M37,6 L40,20 L32,24", fill="none", stroke=trim, stroke_width=2.2),
             path("M32,24 V58", stroke=trim, stroke_width=2),
             rect(15.5, 36, 33, 4.5, 1, fill=darker(colour, 0.5), stroke=INK, stroke_width=1.2))


def armor(d, name, colour, rarity):
    plate = _cloth(d, colour)
    metal = fittings(max(rarity, 2))
    parts = [path("M20,12 L44,12 L46,50 L18,50 Z", fill=darker(colour, 0.5), **OUTLINE)]
    for i, y in enumerate(range(14, 50, 7)):
        parts.append(rect(19, y, 26, 6.5, 1.5, fill=plate, stroke=INK, stroke_width=1.4))
        for x in (23, 29, 35, 41):
            parts.append(circle(x, y + 3.2, 0.9, fill=metal[1]))
    for sx in (1, -1):
        cx = 32 - sx * 17
        parts.append(path(f"M{cx - 9},{14} Q{cx},{6} {cx + 9},{14} L{cx + 8},{28} Q{cx},{32} {cx - 8},{28} Z",
                          fill=plate, **OUTLINE))
        parts.append(path(f"M{cx - 8},{20} Q{cx},{24} {cx + 8},{20}", fill="none", stroke=metal[1], stroke_width=1.6))
    parts.append(path("M26,10 Q32,16 38,10", fill="none", stroke=metal[1], stroke_width=3))
    parts.append(path("M26,10 Q32,16 38,10", fill="none", stroke=INK, stroke_width=1))
    return g(*parts)


def robe(d, name, colour, rarity):
    cloth, trim = _cloth(d, colour), _trim(rarity, colour)
    body = "M21,8 L28,6 L32,14 L36,6 L43,8 L48,60 L16,60 Z"
    clip = d.clip(path(body))
    return g(_sleeves(d, cloth, trim, long=True, wide=True),
             path(body, fill=cloth, **OUTLINE), _pattern(name, d, clip),
             path("M28,6 L32,14 L36,6 M28,6 L34,34 M36,6 L30,34", fill="none", stroke=trim, stroke_width=2.2),
             rect(17.5, 32, 29, 6, 1, fill=darker(colour, 0.45) if rarity < 3 else GOLD_DARK, stroke=INK,
                  stroke_width=1.4),
             path("M36,38 L40,50 L34,48 Z", fill=darker(colour, 0.45), stroke=INK, stroke_width=1.2))


def pelt(d, name, colour, rarity):
    fur = d.lin([(0, lighter(FUR, 0.35)), (1, FUR_DARK)])
    edge = " ".join(f"L{x},{58 if i % 2 == 0 else 52}" for i, x in enumerate(range(46, 16, -5)))
    body = f"M18,12 Q32,4 46,12 L50,56 {edge} L14,56 Z"
    return g(path(body, fill=fur, **OUTLINE),
             path("M22,16 L26,30 M30,14 L32,34 M40,16 L37,30 M24,40 L26,50 M38,40 L36,50", stroke=FUR_DARK,
                  stroke_width=1.5),
             path("M24,8 L28,2 L32,8 L36,2 L40,8 Q32,16 24,8 Z", fill=lighter(FUR, 0.2), **OUTLINE),
             circle(28.5, 7.5, 1.3, fill=INK), circle(35.5, 7.5, 1.3, fill=INK),
             path("M29,34 L35,34 L32,42 Z", fill=BONE, stroke=INK, stroke_width=1.2),
             path("M26,32 Q32,36 38,32", fill="none", stroke=WOOD_DARK, stroke_width=2))


def kimono(d, name, colour, rarity):
    cloth, trim = _cloth(d, colour), _trim(rarity, colour)
    body = "M20,8 L44,8 L47,60 L17,60 Z"
    clip = d.clip(path(body))
    return g(_sleeves(d, cloth, trim, long=True, wide=True),
             path(body, fill=cloth, **OUTLINE), _pattern(name, d, clip),
             path("M26,8 L38,40 M38,8 L30,28", fill="none", stroke=lighter(trim, 0.2), stroke_width=3),
             path("M26,8 L38,40 M38,8 L30,28", fill="none", stroke=INK, stroke_width=0.8),
             rect(17.5, 30, 29, 9, 1.5, fill=GOLD if rarity >= 3 else RED_DARK, stroke=INK, stroke_width=1.5),
             line(17.5, 34.5, 46.5, 34.5, stroke=INK, stroke_width=0.8, stroke_opacity=0.6))


def hakama(d, name, colour, rarity):
    top = _cloth(d, PARCH if "wanderer" in name.lower() else lighter(colour, 0.5))
    legs = _cloth(d, colour)
    trim = _trim(rarity, colour)
    return g(_sleeves(d, top, trim, long=False),
             path("M21,8 L28,6 L32,14 L36,6 L43,8 L44,28 L20,28 Z", fill=top, **OUTLINE),
             path("M28,6 L34,24 M36,6 L30,24", fill="none", stroke=darker(colour, 0.3), stroke_width=2),
             path("M18,26 L46,26 L52,60 L34,60 L32,40 L30,60 L12,60 Z", fill=legs, **OUTLINE),
             path("M22,30 L18,58 M27,30 L25,58 M37,30 L39,58 M42,30 L46,58", stroke=darker(colour, 0.45),
                  stroke_width=1.3),
             rect(18, 25, 28, 4.5, 1, fill=trim, stroke=INK, stroke_width=1.2),
             _pattern(name, d, None))


def cloak(d, name, colour, rarity):
    cloth = _cloth(d, colour)
    lining = VIOLET_DARK if "pumpkin" in name.lower() else darker(colour, 0.5)
    return g(path("M32,4 C18,4 14,16 16,26 L8,60 L56,60 L48,26 C50,16 46,4 32,4 Z", fill=cloth, **OUTLINE),
             path("M32,10 C24,10 21,17 22,24 L42,24 C43,17 40,10 32,10 Z", fill=lining, stroke=INK, stroke_width=1.5),
             path("M22,26 L18,60 L46,60 L42,26 Z", fill=lining, stroke=INK, stroke_width=1.5),
             path("M14,38 Q20,46 18,60 M50,38 Q44,46 46,60", fill="none", stroke=darker(colour, 0.35), stroke_width=1.5),
             g(circle(32, 27, 5, fill=ORANGE, stroke=INK, stroke_width=1.4),
               path("M32,22 Q33,19 35,19", fill="none", stroke=JADE_DARK, stroke_width=1.8),
               path("M29,23 Q28,27 29.5,31 M35,23 Q36,27 34.5,31", fill="none", stroke=ORANGE_DARK, stroke_width=1))
             if "pumpkin" in name.lower() else circle(32, 27, 3.5, fill=fittings(rarity)[1], stroke=INK, stroke_width=1.2))


def tailcoat(d, name, colour, rarity):
    cloth = _cloth(d, colour)
    body = "M20,8 L27,6 L32,22 L37,6 L44,8 L46,40 L50,62 L38,50 L34,40 L30,40 L26,50 L14,62 L18,40 Z"
    clip = d.clip(path(body))
    return g(_sleeves(d, cloth, _trim(rarity, colour), long=True),
             path(body, fill=cloth, **OUTLINE), _pattern(name, d, clip),
             path("M27,6 L32,22 L37,6 Z", fill=BONE, stroke=INK, stroke_width=1.3),
             path("M30,10 L34,10 L32,14 Z", fill=RED_DARK, stroke=INK, stroke_width=0.8),
             path("M27,6 L23,24 L32,22 M37,6 L41,24 L32,22", fill="none", stroke=BONE_DARK, stroke_width=2))


CUTS = [("tunic", tunic), ("vest", vest), ("coat", coat), ("armor", armor), ("robe", robe), ("pelt", pelt),
        ("kimono", kimono), ("hakama", hakama), ("cloak", cloak), ("tailcoat", tailcoat)]


def clothing_icon(record):
    name, rarity = record["name"], int(record.get("rarity", 1))
    words = name.lower()
    cut, draw = next(((k, f) for k, f in CUTS if k in words.replace("tailcoat", "tailcoat") and
                      not (k == "coat" and "tailcoat" in words)), ("tunic", tunic))
    colour = next((c for key, c in CLOTH if key in words), None)
    if colour is None:
        r = rng(record["icon"], name)
        colour = [RED, JADE, INDIGO, WOOD, VIOLET][r.randrange(5)]
    d = Draw()
    d.add(glow(d, rarity))
    d.add(draw(d, name, colour, rarity))
    d.add(sparkles(rarity, ((54, 10), (10, 14))))
    return d.sprite(record["icon"], SIZE, SIZE, f"{name}: {cut} seen from the front, {finish_words(rarity)}")
