"""Icons of items (type 18), scrolls (19) and guardian food (23), which live in the common set
("icongroup" atlas) under the names their records' icon fields give. Every record of the shipped
data sets gets one, drawn by the kind its icon name and its name say: tickets, the stamina pill,
element scrolls, stones, seals, banners, charms and totems, trimmed by their metal or rarity."""
import json
import os

from icon_kit import C, OUTLINE, SIZE, THIN, darker, glow, lighter, sparkles
from icons import attribute_glyph
from svg import (Draw, circle, fmt, g, line, path, poly, rect, star_points, text, BRONZE, BRONZE_DARK, GOLD,
                 GOLD_DARK, GOLD_LIGHT, INK, IRON, IRON_DARK, JADE, JADE_DARK, JADE_LIGHT, PARCH, PARCH_DARK,
                 PINK, PINK_DARK, POISON, POISON_DARK, RED, RED_DARK, SILVER, SILVER_DARK, SKY_DARK, TEAL,
                 VIOLET, VIOLET_DARK, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT)

HERE = os.path.dirname(os.path.abspath(__file__))
TYPES = (18, 19, 23)


def records():
    data = os.path.join(HERE, "..", "..", "server", "data")
    out = []
    for file, key in (("items.json", "items"), ("guardians.json", "guardians")):
        with open(os.path.join(data, file), encoding="utf-8") as f:
            out += [r for r in json.load(f)[key] if r["id"] // 100000 in TYPES]
    return out


def _grad(d, colour):
    return d.lin([(0, lighter(colour, 0.4)), (0.6, colour), (1, darker(colour, 0.35))], x1=0, y1=0, x2=0.4, y2=1)


def ticket(d, colour, emblem):
    edge = "".join(f"A3,3 0 0 0 {fmt(8)},{fmt(y + 6)} " for y in range(14, 44, 6))
    body = (f"M8,14 H56 V20 A4,4 0 0 0 56,28 V36 A4,4 0 0 0 56,44 V50 H8 V44 A4,4 0 0 0 8,36 V28 A4,4 0 0 0 8,20 Z")
    return g(g(path(body, fill=_grad(d, colour), **OUTLINE), transform=f"rotate(-12 {C} {C})"),
             g(line(20, 16, 20, 48, stroke=darker(colour, 0.35), stroke_width=1.5, stroke_dasharray="3 2.5"),
               rect(24, 20, 28, 24, 3, fill=lighter(colour, 0.6), stroke=INK, stroke_width=1.2),
               emblem, transform=f"rotate(-12 {C} {C})"))


def fox_stamp():
    return g(path("M30,26 L28,20 L33,24 L39,24 L44,20 L42,26 Q42,36 36,40 Q30,36 30,26 Z", fill=WHITE, stroke=INK,
                  stroke_width=1.3),
             path("M33,30 Q35,28 37,30 M35,33 Q37,31 39,33", fill="none", stroke=RED, stroke_width=1.2),
             circle(36, 37, 1.2, fill=INK))


def question_stamp():
    return g(poly(star_points(38, 32, 9, 4), fill=GOLD, stroke=INK, stroke_width=1.2),
             text(38, 36, "?", 11, fill=VIOLET_DARK, text_anchor="middle", font_weight="bold"))


def pill(d, rarity):
    return g(g(rect(10, 24, 44, 18, 9, fill=_grad(d, WHITE), **OUTLINE),
               path("M32,24 H45 A9,9 0 0 1 45,42 H32 Z", fill=_grad(d, RED), stroke=INK, stroke_width=2.2),
               rect(15, 27, 14, 4, 2, fill=WHITE, fill_opacity=0.8), transform=f"rotate(-30 {C} {C})"),
             poly([(34, 8), (27, 20), (32, 20), (28, 29), (38, 16), (33, 16), (37, 8)], fill=GOLD_LIGHT, stroke=INK,
                  stroke_width=1.4))


def scroll(d, colour, seal):
    paper = _grad(d, PARCH)
    return g(rect(14, 12, 36, 40, 2, fill=paper, **OUTLINE),
             *[line(20, y, 44, y, stroke=PARCH_DARK, stroke_width=1.4) for y in (20, 26, 46)],
             g(rect(9, 8, 46, 7, 3.5, fill=_grad(d, colour), **OUTLINE),
               rect(9, 49, 46, 7, 3.5, fill=_grad(d, colour), **OUTLINE)),
             circle(32, 36, 10, fill=_grad(d, colour), **OUTLINE), seal)


def _glyph(kind):
    return g(attribute_glyph(kind, 0, 0), transform="translate(32,36) scale(0.5)")


def poison_seal():
    return g(path("M32,27 C36,32 39,35 39,38 A7,7 0 0 1 25,38 C25,35 28,32 32,27 Z", fill=POISON, stroke=INK,
                  stroke_width=1.3),
             circle(30, 38, 1.3, fill=INK), circle(34, 38, 1.3, fill=INK))


def heart_seal():
    return path("M32,43 C24,38 24,31 28,30 C30,29 32,31 32,33 C32,31 34,29 36,30 C40,31 40,38 32,43 Z", fill=WHITE,
                stroke=INK, stroke_width=1.3)


def whetstone(d, rarity):
    stone = d.lin([(0, lighter(IRON, 0.35)), (1, IRON_DARK)])
    return g(poly([(8, 40), (20, 26), (56, 28), (44, 44)], fill=stone, **OUTLINE),
             poly([(8, 40), (44, 44), (44, 50), (8, 46)], fill=darker(IRON, 0.3), **OUTLINE),
             poly([(44, 44), (56, 28), (56, 34), (44, 50)], fill=darker(IRON, 0.45), **OUTLINE),
             path("M18,34 L46,35", stroke=WHITE, stroke_width=1.5, stroke_opacity=0.6),
             path("M40,12 L46,22 M50,10 L48,20 M32,14 L40,22", stroke=GOLD_LIGHT, stroke_width=2))


def resurrection(d, rarity):
    halo = d.rad([(0, JADE_LIGHT, 0.9), (1, JADE_LIGHT, 0)], cx=0.5, cy=0.5, r=0.5)
    return g(circle(32, 32, 28, fill=halo),
             path("M32,6 L48,24 L42,54 L22,54 L16,24 Z", fill=_grad(d, JADE), **OUTLINE),
             path("M32,6 L36,26 L42,54 M32,6 L28,26 L22,54 M16,24 L28,26 L36,26 L48,24", fill="none", stroke=JADE_DARK,
                  stroke_width=1.2),
             path("M32,18 V40 M24,26 H40", stroke=WHITE, stroke_width=3.5),
             path("M26,40 Q32,34 38,40", fill="none", stroke=WHITE, stroke_width=2.5))


def metal_of(name):
    words = name.lower()
    if "gold" in words:
        return GOLD_LIGHT, GOLD, GOLD_DARK, 3
    if "silver" in words:
        return WHITE, SILVER, SILVER_DARK, 2
    return lighter(BRONZE, 0.4), BRONZE, BRONZE_DARK, 1


def seal(d, name):
    light, mid, dark, tier = metal_of(name)
    face = d.rad([(0, light), (0.6, mid), (1, dark)], cx=0.38, cy=0.32, r=0.75)
    return g(path("M22,44 L16,60 L24,56 L28,62 L32,46 Z M42,44 L48,60 L40,56 L36,62 L32,46 Z", fill=RED, **THIN),
             circle(32, 30, 20, fill=face, **OUTLINE),
             circle(32, 30, 15, fill="none", stroke=dark, stroke_width=2),
             poly(star_points(32, 30.5, 10, 4.2, n=4 + tier), fill=light, stroke=dark, stroke_width=1.4,
                  stroke_linejoin="round"))


def banner(d, name):
    light, mid, dark, tier = metal_of(name)
    cloth = _grad(d, [RED, SKY_DARK, VIOLET][tier - 1])
    return g(rect(10, 6, 44, 5, 2.5, fill=_grad(d, mid), **OUTLINE),
             circle(10, 8.5, 3.5, fill=mid, **THIN), circle(54, 8.5, 3.5, fill=mid, **THIN),
             path("M16,11 H48 V52 L32,44 L16,52 Z", fill=cloth, **OUTLINE),
             path("M19,14 H45 V47 L32,41 L19,47 Z", fill="none", stroke=mid, stroke_width=1.8),
             circle(32, 26, 8, fill=mid, stroke=INK, stroke_width=1.4),
             poly(star_points(32, 26.5, 5.5, 2.3), fill=light, stroke=dark, stroke_width=0.8))


def charm(d, name):
    light, mid, dark, tier = metal_of(name)
    return g(path("M32,4 Q26,10 32,14 Q38,10 32,4 Z", fill="none", stroke=INK, stroke_width=2.5),
             path("M20,14 H44 L46,56 Q32,60 18,56 Z", fill=_grad(d, RED), **OUTLINE),
             path("M20,14 L32,22 L44,14", fill="none", stroke=mid, stroke_width=2.5),
             rect(24, 28, 16, 20, 2, fill=lighter(PARCH, 0.2), stroke=mid, stroke_width=2),
             path("M28,34 H36 M28,39 H36 M28,44 H34", stroke=RED_DARK, stroke_width=1.6))


def totem(d, rarity, gold=False):
    wood = _grad(d, GOLD if gold else WOOD_LIGHT)
    dark = GOLD_DARK if gold else WOOD_DARK
    return g(rect(20, 10, 24, 46, 4, fill=wood, **OUTLINE),
             path("M14,18 L20,14 L20,26 Z M50,18 L44,14 L44,26 Z", fill=wood, **THIN),
             path("M20,32 H44 M20,46 H44", stroke=dark, stroke_width=2),
             circle(27, 22, 3, fill=WHITE, stroke=INK, stroke_width=1.2), circle(37, 22, 3, fill=WHITE, stroke=INK, stroke_width=1.2),
             circle(27, 22, 1.3, fill=INK), circle(37, 22, 1.3, fill=INK),
             path("M27,28 Q32,31 37,28", fill="none", stroke=INK, stroke_width=1.6),
             poly([(32, 35), (36, 39), (32, 43), (28, 39)], fill=RED if not gold else JADE, stroke=INK, stroke_width=1.2),
             rect(16, 54, 32, 5, 2, fill=darker(WOOD, 0.2), **THIN))


def bag(d, rarity):
    return g(path("M18,24 C6,34 8,58 32,58 C56,58 58,34 46,24 Z", fill=_grad(d, WOOD_LIGHT), **OUTLINE),
             path("M22,24 L18,12 Q32,18 46,12 L42,24 Z", fill=_grad(d, WOOD), **OUTLINE))


def draw_item(d, record):
    icon, name = record["icon"], record["name"].lower()
    rarity = int(record.get("rarity", 1))
    if "ticket" in icon:
        if "secret" in icon:
            return "violet ticket with a star and a question mark", ticket(d, VIOLET, question_stamp())
        return "gold ticket stamped with a fox mask", ticket(d, GOLD, fox_stamp())
    if "stamina" in icon:
        return "red and white capsule with a lightning bolt", pill(d, rarity)
    if icon.startswith("scroll_"):
        element = icon[len("scroll_"):]
        looks = {"flame": (RED, _glyph("flame")), "wind": (TEAL, _glyph("wind")), "earth": (WOOD, _glyph("earth")),
                 "spirit": (PINK, _glyph("spirit")), "poison": (POISON_DARK, poison_seal())}
        colour, emblem = looks.get(element, (SKY_DARK, _glyph("water")))
        return f"parchment scroll sealed with the {element} emblem", scroll(d, colour, emblem)
    if "friendship" in icon:
        return "parchment scroll sealed with a heart", scroll(d, PINK_DARK, heart_seal())
    if "resurrection" in icon:
        return "glowing jade stone with a white cross", resurrection(d, rarity)
    if "stone" in icon:
        return "grey whetstone with sparks", whetstone(d, rarity)
    if icon.startswith("arena_reward"):
        metal = ("gold" if "gold" in name else "silver" if "silver" in name else "bronze")
        if "banner" in name:
            return f"{metal}-trimmed hanging banner with a star", banner(d, name)
        if "charm" in name:
            return f"red amulet charm with {metal} trim", charm(d, name)
        return f"{metal} seal medal on red ribbons", seal(d, name)
    if "totem" in icon:
        gold = "gold" in icon
        return f"{'golden' if gold else 'carved wooden'} spirit totem", totem(d, rarity, gold=gold)
    return "cloth pouch", bag(d, rarity)


def item_icon(record):
    rarity = int(record.get("rarity", 1))
    d = Draw()
    d.add(glow(d, rarity))
    description, body = draw_item(d, record)
    d.add(body)
    d.add(sparkles(rarity, ((54, 8), (8, 56))))
    return d.sprite(record["icon"], SIZE, SIZE, f"{record['name']}: {description}")


def sprites():
    seen, out = set(), []
    for record in records():
        if record["icon"] not in seen:
            seen.add(record["icon"])
            out.append(item_icon(record))
    return out
