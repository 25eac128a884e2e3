"""The cut-ins: a full-field banner for the rare skills, one per skill type (c1 ninjutsu in blue,
c2 wuju in green, c3 bakuda in red, c4 kido in violet, the colours of the skill icon frames). The
game puts the frame box's top-left corner on the field's (stage 30, 90), over a dark mask, and
starts the attack 0.8 s in (frame 10 at 12 fps): the band slashes in, holds its emblem, and
sweeps off."""
import math

import fx
from fx import clamp, lerp, place, ramp
from svg import (Draw, circle, fmt, g, path, poly, rect, GOLD, INK, JADE, JADE_DARK, JADE_LIGHT, RED, RED_DARK,
                 RED_LIGHT, SKY, SKY_DARK, SPIRIT_LIGHT, VIOLET, VIOLET_DARK, VIOLET_LIGHT, WHITE)

FRAMES = 14
WIDTH, HEIGHT = 900, 450  # the field
BAND_Y, BAND_H = 225, 150  # the band's middle line and height

# Name -> (skill type, light, main, dark, emblem, description).
CUTINS = {
    "c1": (1, SPIRIT_LIGHT, SKY, SKY_DARK, "swirl", "ninjutsu: a blue band, a shuriken swirl emblem"),
    "c2": (2, JADE_LIGHT, JADE, JADE_DARK, "blades", "wuju: a green band, crossed blades emblem"),
    "c3": (3, RED_LIGHT, RED, RED_DARK, "fist", "bakuda: a red band, a fist emblem"),
    "c4": (4, VIOLET_LIGHT, VIOLET, VIOLET_DARK, "eye", "kido: a violet band, a spirit eye emblem"),
}


def emblem(kind, r, light, main, dark):
    """The type's emblem inside a gold ring, centred on the origin."""
    parts = [circle(0, 0, r, fill=dark, stroke=INK, stroke_width=4),
             circle(0, 0, r - 6, fill="none", stroke=GOLD, stroke_width=5),
             circle(0, 0, r - 13, fill=main, stroke=INK, stroke_width=2)]
    k = r / 48  # the glyph fills the medallion
    if kind == "swirl":
        parts.append(g(fx.shuriken(34, WHITE), transform=f"scale({fmt(k)}) rotate(15)"))
        for i in range(3):
            a = i * 120
            parts.append(path(f"M0,0 Q{fmt(30 * k)},{fmt(-10 * k)} {fmt(40 * k)},{fmt(-34 * k)}", fill="none", stroke=light,
                              stroke_width=4, stroke_linecap="round", transform=f"rotate({a})"))
    elif kind == "blades":
        for a in (-45, 45):
            parts.append(g(path(f"M{fmt(-40 * k)},0 L{fmt(30 * k)},{fmt(-5 * k)} L{fmt(44 * k)},0 L{fmt(30 * k)},{fmt(5 * k)} Z",
                                fill=WHITE, stroke=INK, stroke_width=2),
                           rect(-44 * k, -4 * k, 16 * k, 8 * k, 2, fill=dark, stroke=INK, stroke_width=1.5),
                           transform=f"rotate({a})"))
    elif kind == "fist":
        parts.append(g(fx.fist(22, light), transform=f"scale({fmt(k * 1.1)}) rotate(-10)"))
    else:
        parts.append(path(f"M{fmt(-40 * k)},0 Q0,{fmt(-30 * k)} {fmt(40 * k)},0 Q0,{fmt(30 * k)} {fmt(-40 * k)},0 Z",
                          fill=WHITE, stroke=INK, stroke_width=2.5))
        parts.append(circle(0, 0, 14 * k, fill=dark, stroke=INK, stroke_width=2))
        parts.append(circle(4 * k, -4 * k, 5 * k, fill=light))
    return g(*parts)


def frame(name, t):
    kind, light, main, dark, emblem_kind, _ = CUTINS[name]
    d = Draw()
    enter = ramp(t, 0, 3)
    leave = ramp(t, 11, FRAMES - 1)
    # The band: a strip rising slightly to the right that shoots in from the left edge, holds,
    # then is cut away from the left while it thins.
    left = lerp(0, WIDTH, leave)
    right = lerp(0, WIDTH, enter)
    half = BAND_H / 2 * (1 - 0.7 * leave)

    def rise(x):
        return 40 * (0.5 - x / WIDTH)

    if right - left > 2 and half > 1:
        # A brush-torn strip: its edges wander a little, the same in every frame.
        edge = fx.rng(name)
        top, bottom = [], []
        steps = 36
        for i in range(steps + 1):
            x = lerp(left, right, i / steps)
            top.append((x, BAND_Y - half + rise(x) + edge.uniform(-5, 5)))
            bottom.append((x, BAND_Y + half + rise(x) + edge.uniform(-5, 5)))
        band = d.lin([(0, dark), (0.45, main), (0.55, main), (1, dark)])
        outline = [(left, BAND_Y + rise(left) + 12)] + top + [(right, BAND_Y + rise(right))] + bottom[::-1]
        d.add(poly(outline, fill=band, stroke=INK, stroke_width=3))
        inside = d.clip(poly(outline))
        for off in (-half + 8, half - 8):
            d.add(path(f"M{fmt(left + 6)},{fmt(BAND_Y + off + rise(left))} L{fmt(right - 6)},{fmt(BAND_Y + off + rise(right))}",
                       stroke=GOLD, stroke_width=3, opacity="0.9"))
        # Speed lines running along the band.
        r = fx.rng(f"{name}{t}")
        for i in range(9):
            offset = -half * 0.75 + i * half * 0.19 + r.uniform(-3, 3)
            x0 = left + (t * 90 + i * 137) % max(60, right - left)
            x1 = min(right - 4, x0 + 80 + (i * 37) % 120)
            if x1 > x0 + 10:
                d.add(fx.streak(x0, BAND_Y + offset + rise(x0), x1, BAND_Y + offset + rise(x1), 3, light, 0.6))
    # The emblem flies in with the band and stays while it holds.
    show = ramp(t, 2, 4) * (1 - leave)
    if show > 0 and right - left > 2 and half > 1:
        ex = lerp(-120, 450, ramp(t, 1, 4)) + leave * 300
        scale = lerp(1.6, 1.0, ramp(t, 2, 4)) + 0.04 * math.sin(t * 1.3)
        # Light and rays behind the emblem stay inside the band.
        d.add(g(fx.glow(d, ex, BAND_Y, 170 * show, light, 0.7 * show),
                fx.rays(ex, BAND_Y, 96, 260, 16, light, 6, 0.5 * show, t * 4), clip_path=inside))
        d.add(place(emblem(emblem_kind, 86, light, main, dark), ex, BAND_Y, -8 + t, scale, opacity=clamp(show * 1.5)))
        for i in range(6):
            a = math.radians(t * 25 + i * 60)
            d.add(fx.sparkle(ex + math.cos(a) * 110, BAND_Y + math.sin(a) * 60, 8, WHITE, show * 0.9, t * 20))
    return d.sprite(f"{name}_{t:02d}", WIDTH, HEIGHT)


def frames(name):
    return [frame(name, t) for t in range(FRAMES)]


def type_of(name):
    return CUTINS[name][0]

