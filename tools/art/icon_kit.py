"""What every icon of the icon sheets shares: the 64 x 64 canvas, the ink outline, a random source
that is the same for a record on every run, tints worked out from the palette, and the rarity
finish (plain, a silver trim, or gold trim with a glow and sparkles)."""
import hashlib
import random

from icons import sparkle
from svg import (circle, fmt, g, GOLD, GOLD_DARK, GOLD_LIGHT, INK, IRON, IRON_DARK, SILVER, SILVER_DARK, STEEL,
                 STEEL_DARK, WHITE)

SIZE = 64
C = SIZE / 2
OUTLINE = dict(stroke=INK, stroke_width=2.2, stroke_linejoin="round", stroke_linecap="round")
THIN = dict(stroke=INK, stroke_width=1.6, stroke_linejoin="round", stroke_linecap="round")


def rng(*keys):
    """A random source seeded by the record, so a redraw gives the same picture."""
    digest = hashlib.md5("|".join(str(k) for k in keys).encode("utf-8")).hexdigest()
    return random.Random(int(digest[:12], 16))


def _rgb(colour):
    colour = colour.lstrip("#")
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


def lighter(colour, t=0.35):
    return mix(colour, WHITE, t)


def darker(colour, t=0.35):
    return mix(colour, INK, t)


def tones(colour):
    """Light, mid and dark of one palette colour, for a two-stop gradient and its shade."""
    return lighter(colour, 0.4), colour, darker(colour, 0.45)


def fittings(rarity):
    """Metal of the fittings (guards, buckles, rims) by rarity: iron, silver, gold."""
    if rarity >= 3:
        return GOLD_LIGHT, GOLD, GOLD_DARK
    if rarity == 2:
        return WHITE, SILVER, SILVER_DARK
    return lighter(IRON, 0.3), IRON, IRON_DARK


def steel(rarity):
    """Blade metal by rarity: dull iron, bright steel, or steel with a warm shine."""
    if rarity >= 3:
        return WHITE, STEEL, STEEL_DARK
    if rarity == 2:
        return WHITE, STEEL, STEEL_DARK
    return lighter(IRON, 0.45), lighter(IRON, 0.15), IRON_DARK


def glow(d, rarity, colour=GOLD, cx=C, cy=C, r=31):
    """A soft halo behind rare pictures; nothing below rarity 3."""
    if rarity < 3:
        return ""
    fill = d.rad([(0, colour, 0.55), (0.6, colour, 0.22), (1, colour, 0)], cx=0.5, cy=0.5, r=0.5)
    return circle(cx, cy, r, fill=fill)


def sparkles(rarity, spots=((53, 10), (10, 50))):
    """Sparkles on top of rare pictures: two at rarity 3, one small at rarity 2."""
    if rarity >= 3:
        return g(sparkle(spots[0][0], spots[0][1], 6.5, GOLD_LIGHT), sparkle(spots[1][0], spots[1][1], 4.5))
    if rarity == 2:
        return sparkle(spots[0][0], spots[0][1], 4.5)
    return ""


def finish_words(rarity):
    """How the rarity finish reads in the texture tables."""
    return {1: "plain", 2: "silver trim"}.get(rarity, "gold trim and a glow")


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def pathd(points, closed=True):
    """A path through points with straight lines."""
    head = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return head + (" Z" if closed else "")
