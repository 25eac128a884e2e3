"""The battle scene's own atlases: "activechar", the ring under the unit whose turn it is (a loop
at 10 fps that the game centres 5 px above the unit's feet), and "flash", the puff of light and
smoke in which a unit appears on the field or teleports (12 fps, standing on the feet)."""
import math

import fx
from fx import ramp, window
from svg import Draw, ellipse, fmt, path, GOLD, GOLD_LIGHT, SMOKE_LIGHT, SPIRIT_LIGHT, WHITE

RING_FRAMES = 8
RING_W, RING_H = 112, 44
FLASH_FRAMES = 8
FLASH_W, FLASH_H = 140, 180


def ring(t):
    """A gold ring on the ground with three bright arcs chasing round it."""
    d = Draw()
    cx, cy, rx, ry = RING_W / 2, RING_H / 2, 48, 16
    d.add(fx.oval_glow(d, cx, cy, rx + 6, ry + 4, GOLD_LIGHT, 0.45 + 0.15 * math.sin(t / RING_FRAMES * 2 * math.pi)))
    d.add(ellipse(cx, cy, rx, ry, fill="none", stroke="#2b1a10", stroke_width=6, opacity="0.5"),
          ellipse(cx, cy, rx, ry, fill="none", stroke=GOLD, stroke_width=3.5),
          ellipse(cx, cy, rx - 8, ry - 3, fill="none", stroke=GOLD_LIGHT, stroke_width=1.5, opacity="0.7"))
    for i in range(3):
        a0 = t / RING_FRAMES * 360 + i * 120
        pts = []
        for k in range(9):
            a = math.radians(a0 + k * 6)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        dd = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
        d.add(path(dd, fill="none", stroke=WHITE, stroke_width=3.5, stroke_linecap="round"))
        hx, hy = pts[-1]
        d.add(fx.sparkle(hx, hy, 5, WHITE, 0.9, a0))
    return d.sprite(f"activechar_{t:02d}", RING_W, RING_H)


def flash(t):
    """A pillar of light drops on the spot, bursts into a puff of white smoke, and clears."""
    d = Draw()
    cx, feet = FLASH_W / 2, FLASH_H - 2
    beam = window(t, -1, 1, 4)
    if beam > 0:
        w = 50 * beam
        col = d.lin([(0, WHITE, 0), (0.35, SPIRIT_LIGHT, 0.8), (1, WHITE, 0.95)])
        d.add(path(f"M{fmt(cx - w / 2)},{fmt(feet)} L{fmt(cx - w * 0.3)},0 L{fmt(cx + w * 0.3)},0 L{fmt(cx + w / 2)},"
                   f"{fmt(feet)} Z", fill=col))
    k = t - 2
    if k >= 0:
        fade = 1 - ramp(k, 2, FLASH_FRAMES - 2)
        for i in range(7):
            a = math.radians(i * 360 / 7 + 10)
            dd = 10 + k * 7
            x = cx + math.cos(a) * dd * 1.3
            y = feet - 40 + math.sin(a) * dd * 0.8 - k * 3
            d.add(fx.puff(x, y, 14 + k * 2.5, SMOKE_LIGHT if i % 2 else WHITE, 0.9 * fade))
        if k <= 3:
            d.add(fx.glow(d, cx, feet - 44, 50 - k * 6, WHITE, 1 - k / 4, core=WHITE))
    if 1 <= t <= 4:
        d.add(fx.ring(cx, feet - 14, 24 + (t - 1) * 12, 4 - (t - 1) * 0.8, GOLD_LIGHT, 1 - (t - 1) / 4.5,
                      ry=(24 + (t - 1) * 12) * 0.3))
        for i in range(6):
            a = math.radians(i * 60 + t * 20)
            d.add(fx.sparkle(cx + math.cos(a) * (20 + t * 10), feet - 60 + math.sin(a) * (20 + t * 10) * 0.7, 5,
                             WHITE, 1 - (t - 1) / 4.5, t * 30))
    return d.sprite(f"flash_{t:02d}", FLASH_W, FLASH_H)


def ring_frames():
    return [ring(t) for t in range(RING_FRAMES)]


def flash_frames():
    return [flash(t) for t in range(FLASH_FRAMES)]

