"""Battle backgrounds: 960 x 640 layered flat scenes. The 9 x 5 field covers stage y 90 to 540 and
its top row's units stand at y 170, so the ground starts high: a band of sky and distant
silhouettes above y 120, then the ground where the units stand, lit in the middle and kept calm
and even there, so units and effects read on it; the detail lives at the horizon, at the side
edges outside the field (x below 30 and above 930) and along the bottom. BACKGROUNDS maps a
battle background index to its scene."""
import math

import fx
from svg import (Draw, circle, el, ellipse, fmt, g, line, path, poly, rect, svg_document, GOLD, GOLD_LIGHT, INK,
                 JADE_DARK, ORANGE_LIGHT, RED, RED_DARK, WHITE)

W, H = 960, 640
HORIZON = 120


def ridge(r, y0, amp, step, seed=0.0, jag=0.6):
    """A horizon line of hills or peaks across the stage: points from x -20 to W + 20."""
    out = []
    x = -20
    while x <= W + 20:
        y = y0 - amp * (0.5 + 0.5 * math.sin(x / 160 + seed)) * (0.7 + 0.3 * math.sin(x / 53 + seed * 2))
        y += r.uniform(-amp, amp) * 0.15 * jag
        out.append((x, y))
        x += step * r.uniform(0.7, 1.3)
    return out


def layer(points, colour, bottom=H, opacity=1.0):
    return poly([(-20, bottom)] + points + [(W + 20, bottom)], fill=colour, opacity=fmt(opacity) if opacity < 1 else None)


def sky(d, stops, bottom=HORIZON + 20):
    return rect(0, 0, W, bottom, fill=d.lin(stops))


def ground(d, far, near, centre, top=HORIZON):
    """The floor from the horizon down: hazier far off, lit in the middle where the field is,
    darker at the sides and the bottom."""
    base = d.lin([(0, far), (0.35, fx.mix(far, near, 0.6)), (1, near)])
    light = d.rad([(0, centre, 0.5), (0.55, centre, 0.16), (1, centre, 0)], cx=0.5, cy=0.45, r=0.62)
    return g(rect(0, top, W, H - top, fill=base), rect(0, top, W, H - top, fill=light))


def bands(d, colour, top=HORIZON, n=6, opacity=0.06):
    """Faint strips across the ground, closer together far off, for depth."""
    out = []
    for k in range(1, n + 1):
        y = top + (H - top) * (k / (n + 1)) ** 1.7
        hgt = 6 + k * 5
        out.append(rect(0, y, W, hgt, fill=colour, opacity=fmt(opacity)))
    return g(*out)


def mottle(r, light, dark, n=46, top=HORIZON + 6):
    """Soft patches of lighter and darker ground, flattened by the distance, so the floor has a
    surface without anything that competes with the units."""
    out = []
    for i in range(n):
        y = r.uniform(top, H)
        depth = (y - top) / (H - top)
        rx = r.uniform(40, 150) * (0.5 + depth)
        out.append(ellipse(r.uniform(-40, W + 40), y, rx, rx * (0.12 + 0.2 * depth), fill=light if i % 2 else dark,
                           opacity=fmt(r.uniform(0.05, 0.12))))
    return g(*out)


def foreground(r, colour, light, kind="grass"):
    """Dark shapes along the bottom edge, under the skill bar and the field's last row: the
    nearest plants or stones, framing the scene."""
    out = []
    x = -20
    while x < W + 20:
        s = r.uniform(0.8, 1.6)
        if kind == "grass":
            for k in range(7):
                hgt = r.uniform(18, 46) * s
                lean = r.uniform(-12, 12)
                bx = x + k * 5 * s
                out.append(path(f"M{fmt(bx - 3)},{H} Q{fmt(bx + lean * 0.4)},{fmt(H - hgt * 0.6)} {fmt(bx + lean)},{fmt(H - hgt)} "
                                f"Q{fmt(bx + lean * 0.3 + 2)},{fmt(H - hgt * 0.5)} {fmt(bx + 3)},{H} Z",
                                fill=colour if k % 3 else light))
        else:
            out.append(ellipse(x, H - 4, 26 * s, 14 * s, fill=colour))
            out.append(ellipse(x - 6 * s, H - 10 * s, 14 * s, 5 * s, fill=light, opacity="0.5"))
        x += r.uniform(40, 110)
    return g(*out)


def vignette(d):
    v = d.rad([(0, "#000000", 0), (0.68, "#000000", 0.06), (1, "#000000", 0.5)], cx=0.5, cy=0.52, r=0.78)
    return rect(0, 0, W, H, fill=v)


def haze(d, y, colour, opacity=0.35, height=40):
    m = d.lin([(0, colour, 0), (0.5, colour, opacity), (1, colour, 0)])
    return rect(0, y - height / 2, W, height, fill=m)


def pine(x, y, s, colour):
    parts = [rect(x - 3 * s, y - 22 * s, 6 * s, 24 * s, fill=colour)]
    for k in range(4):
        wy = y - 18 * s - k * 18 * s
        half = (30 - k * 6) * s
        parts.append(poly([(x - half, wy + 12 * s), (x - half * 0.2, wy - 10 * s), (x, wy - 18 * s),
                           (x + half * 0.2, wy - 10 * s), (x + half, wy + 12 * s)], fill=colour))
    return g(*parts)


def grass(r, x, y, s, colour, n=5):
    blades = []
    for i in range(n):
        dx = (i - n / 2) * 2.5 * s
        hgt = r.uniform(6, 12) * s
        lean = r.uniform(-4, 4) * s
        blades.append(path(f"M{fmt(x + dx - 1.2 * s)},{fmt(y)} Q{fmt(x + dx + lean * 0.5)},{fmt(y - hgt * 0.6)} "
                           f"{fmt(x + dx + lean)},{fmt(y - hgt)} Q{fmt(x + dx + lean * 0.2 + 1)},{fmt(y - hgt * 0.5)} "
                           f"{fmt(x + dx + 1.2 * s)},{fmt(y)} Z", fill=colour))
    return g(*blades)


def stone(x, y, s, colour, light):
    return g(ellipse(x, y, 14 * s, 7 * s, fill=colour), ellipse(x - 3 * s, y - 2.5 * s, 8 * s, 3 * s, fill=light,
                                                                opacity="0.5"))


def scatter(r, n, draw, top=HORIZON + 8, clear=0.88):
    """n details spread over the ground, larger near the viewer; most that would land in the
    field's middle are left out."""
    out = []
    for _ in range(n):
        y = r.uniform(top, H - 4)
        depth = (y - top) / (H - top)
        x = r.uniform(-10, W + 10)
        if 110 < x < 850 and 150 < y < 560 and r.random() < clear:
            continue
        out.append(draw(x, y, 0.45 + depth * 1.1))
    return g(*out)


def lantern(d, x, y, s, colour=RED, lit=ORANGE_LIGHT):
    return g(fx.glow(d, x, y, 40 * s, lit, 0.55),
             line(x, y - 18 * s, x, y - 30 * s, stroke=INK, stroke_width=1.5 * s),
             rect(x - 9 * s, y - 18 * s, 18 * s, 5 * s, 1.5 * s, fill=INK),
             ellipse(x, y, 11 * s, 14 * s, fill=colour, stroke=INK, stroke_width=1.5 * s),
             ellipse(x, y, 6 * s, 12 * s, fill=lit, opacity="0.55"),
             rect(x - 9 * s, y + 12 * s, 18 * s, 4 * s, 1.5 * s, fill=INK))


def stone_lantern(d, x, y, s, colour="#6d6658"):
    """A standing stone lantern, lit."""
    return g(rect(x - 5 * s, y - 40 * s, 10 * s, 40 * s, fill=colour),
             rect(x - 14 * s, y - 4 * s, 28 * s, 6 * s, fill=colour),
             rect(x - 12 * s, y - 58 * s, 24 * s, 18 * s, fill=colour),
             rect(x - 7 * s, y - 54 * s, 14 * s, 10 * s, fill="#ffd27a"),
             path(f"M{fmt(x - 20 * s)},{fmt(y - 58 * s)} L{fmt(x)},{fmt(y - 72 * s)} L{fmt(x + 20 * s)},{fmt(y - 58 * s)} Z",
                  fill=colour),
             fx.glow(d, x, y - 50 * s, 46 * s, "#ffd27a", 0.5))


def roof_house(x, y, w, h, wall, roof, window=None):
    parts = [rect(x, y - h, w, h, fill=wall),
             path(f"M{fmt(x - w * 0.18)},{fmt(y - h)} Q{fmt(x + w / 2)},{fmt(y - h - w * 0.36)} {fmt(x + w * 1.18)},{fmt(y - h)} "
                  f"L{fmt(x + w + 3)},{fmt(y - h + 5)} L{fmt(x - 3)},{fmt(y - h + 5)} Z", fill=roof)]
    if window:
        parts.append(rect(x + w * 0.35, y - h * 0.7, w * 0.22, h * 0.3, fill=window, opacity="0.9"))
    return g(*parts)


def torii(x, y, s, colour, dark):
    return g(rect(x - 46 * s, y - 120 * s, 9 * s, 120 * s, fill=colour), rect(x + 37 * s, y - 120 * s, 9 * s, 120 * s, fill=colour),
             rect(x - 56 * s, y - 104 * s, 112 * s, 8 * s, fill=colour),
             path(f"M{fmt(x - 66 * s)},{fmt(y - 124 * s)} Q{fmt(x)},{fmt(y - 132 * s)} {fmt(x + 66 * s)},{fmt(y - 124 * s)} "
                  f"L{fmt(x + 62 * s)},{fmt(y - 114 * s)} L{fmt(x - 62 * s)},{fmt(y - 114 * s)} Z", fill=dark))


def stars(r, n, bottom, sizes, opacity):
    return g(*[circle(r.uniform(0, W), r.uniform(0, bottom), r.uniform(*sizes), fill=WHITE, opacity=opacity)
               for _ in range(n)])


def tufts(r, colours, n=240):
    return scatter(r, n, lambda x, y, s: grass(r, x, y, s, colours[int(r.random() * len(colours))]))


# ---------------------------------------------------------------- the scenes


def forest_path():
    """bg1: the forest path by the rice fields at dusk."""
    d, r = Draw(), fx.rng("bg1")
    d.add(sky(d, [(0, "#3b3563"), (0.55, "#b5606a"), (1, "#f2b46a")]))
    d.add(fx.glow(d, 690, 92, 130, "#ffe3a0", 0.6), circle(690, 96, 26, fill="#fff3cf"))
    d.add(layer(ridge(r, 96, 40, 40, 1.0), "#7a5a80"), layer(ridge(r, 112, 24, 30, 2.4), "#5a4468"))
    d.add(ground(d, "#7d8a4a", "#3a4626", "#d8c070"))
    # Rice paddies mirroring the sky on the left of the horizon, a line of pines behind them.
    for i, (y, c) in enumerate(((124, "#d99a7c"), (134, "#c88a74"), (146, "#b77c6a"))):
        d.add(path(f"M-20,{y} C90,{y - 4} 200,{y + 3} 300,{y} L300,{y + 7} C200,{y + 10} 90,{y + 3} -20,{y + 7} Z",
                   fill=c, opacity="0.85"))
    for x in range(600, 980, 34):
        d.add(pine(x + r.uniform(-8, 8), 124, r.uniform(0.7, 1.0), "#2f3a24"))
    d.add(bands(d, "#2a3018"), mottle(r, "#d8d080", "#2a3018"))
    d.add(path("M380,640 C420,520 460,420 520,320 C560,250 600,190 640,126 L660,126 C640,190 620,250 600,320 "
               "C560,420 560,520 600,640 Z", fill="#c4a06a", opacity="0.45"))
    d.add(tufts(r, ("#2f3a20", "#6f7d3c", "#4a5a2c")))
    d.add(scatter(r, 30, lambda x, y, s: stone(x, y, s, "#6d6250", "#b8a888")))
    for x, y, s in ((-10, 330, 2.4), (30, 250, 1.6), (960, 320, 2.6), (925, 240, 1.5)):
        d.add(pine(x, y, s, "#1f2616"))
    d.add(stone_lantern(d, 935, 470, 1.3), foreground(r, "#1f2a14", "#3d4a22"), vignette(d))
    return d


def village_gate():
    """bg2: the village edge at the old sealed gate."""
    d, r = Draw(), fx.rng("bg2")
    d.add(sky(d, [(0, "#2d2b50"), (0.6, "#8a5468"), (1, "#e39a62")]))
    d.add(layer(ridge(r, 84, 30, 50, 0.3), "#574566"))
    for x, w, h in ((20, 70, 26), (110, 56, 22), (650, 64, 24), (740, 80, 28), (850, 66, 22)):
        d.add(roof_house(x, 112, w, h, "#3c2a2e", "#2a1c22", "#ffb35a"))
    d.add(ground(d, "#8a7050", "#4a3a2a", "#e0bc84"))
    # The palisade along the horizon and the great gate in it.
    d.add(g(*[rect(x, 92, 12, 38, fill="#4a3424") for x in range(-10, 980, 14)]), rect(0, 120, W, 8, fill="#3a2618"))
    d.add(rect(380, 44, 200, 12, fill="#5a3a22"), rect(394, 56, 18, 76, fill="#5a3a22"), rect(548, 56, 18, 76, fill="#5a3a22"),
          rect(412, 66, 136, 66, fill="#3a2418"),
          path("M366,44 Q480,22 594,44 L586,52 L374,52 Z", fill="#24160f"),
          rect(472, 68, 16, 64, fill="#2a1a10"), circle(480, 98, 8, fill=GOLD, opacity="0.8"),
          path("M430,78 l100,40 M530,78 l-100,40", stroke="#b08a5a", stroke_width=3, opacity="0.7"))
    for x in (360, 600):
        d.add(lantern(d, x, 80, 0.9))
    d.add(bands(d, "#2a1e14"), mottle(r, "#f0d09a", "#2a1e14"))
    d.add(scatter(r, 120, lambda x, y, s: stone(x, y, s * 0.8, "#5a4a38", "#a89070")))
    d.add(tufts(r, ("#3d3a22", "#5a5530"), 140))
    for x in (0, 925):
        d.add(rect(x, 140, 34, 500, fill="#3a2618"), rect(x + 4, 140, 8, 500, fill="#5a3a22", opacity="0.6"))
    d.add(lantern(d, 30, 200, 1.3), lantern(d, 930, 200, 1.3), foreground(r, "#2a1e14", "#5a4a30", "stones"), vignette(d))
    return d


def bamboo_grove():
    """bg3: deep in the bamboo grove, light falling through."""
    d, r = Draw(), fx.rng("bg3")
    d.add(sky(d, [(0, "#1e3a2e"), (0.6, "#4f7a4a"), (1, "#c8d48a")], HORIZON + 40))
    for depth, colour, n, wdt in ((0, "#4a7a50", 34, 8), (1, "#33583c", 22, 12)):
        for i in range(n):
            x = r.uniform(-20, W + 20)
            d.add(rect(x, 0, wdt, HORIZON + 12 + depth * 8, fill=colour))
            for y in range(18, HORIZON, 46):
                d.add(rect(x - 1, y + r.uniform(-8, 8), wdt + 2, 2.5, fill="#1d3325"))
    d.add(ground(d, "#6a8a4a", "#2e4426", "#c8cc80"))
    shafts = d.lin([(0, "#fff6c0", 0.0), (0.3, "#fff6c0", 0.16), (1, "#fff6c0", 0)])
    for x in (240, 500, 690):
        d.add(poly([(x, 0), (x + 50, 0), (x + 200, H), (x + 60, H)], fill=shafts))
    d.add(bands(d, "#1d3018"), mottle(r, "#d8e08a", "#1d3018"))
    d.add(tufts(r, ("#24361e", "#6f8a44", "#3f5a2c"), 280))
    d.add(scatter(r, 60, lambda x, y, s: fx.place(fx.leaf(10 * s, "#a8a04a", "#6a6a2a"), x, y, r.uniform(0, 180))))
    d.add(foreground(r, "#162616", "#2c4a24"))
    for x in (-6, 36, 912, 948):
        d.add(rect(x, -10, 24, H + 20, fill="#1b2c1c"), *[rect(x - 2, y, 28, 5, fill="#0f1a10") for y in range(40, H, 110)])
        d.add(path(f"M{x + 12},{150} q30,-10 50,-40 q-30,4 -50,40 Z", fill="#1b2c1c"),
              path(f"M{x + 12},{330} q-30,-12 -48,-36 q28,6 48,36 Z", fill="#1b2c1c"))
    d.add(vignette(d))
    return d


def mountain_ridge():
    """bg4: the windswept ridge at sunset."""
    d, r = Draw(), fx.rng("bg4")
    d.add(sky(d, [(0, "#2b3f6b"), (0.5, "#c47a5a"), (1, "#f7c77a")]))
    d.add(fx.glow(d, 240, 100, 150, "#ffd79a", 0.6), circle(240, 104, 28, fill="#fff0c8"))
    d.add(layer(ridge(r, 80, 60, 35, 0.7, 1.6), "#8a6a7a"), layer(ridge(r, 106, 36, 28, 3.1, 1.4), "#5f4a5c"))
    d.add(haze(d, 118, "#f2d0b0", 0.45, 30))
    d.add(ground(d, "#9a8464", "#4a4034", "#e0c494"))
    d.add(bands(d, "#3a3024"), mottle(r, "#f0d8a8", "#3a3024"))
    d.add(scatter(r, 70, lambda x, y, s: stone(x, y, s * 1.3, "#5c5448", "#aa9c84")))
    d.add(tufts(r, ("#5e5a30", "#7a7040"), 160))
    d.add(poly([(-20, 640), (-20, 220), (20, 190), (44, 260), (50, 640)], fill="#2e2822"),
          poly([(980, 640), (980, 200), (940, 180), (915, 250), (910, 640)], fill="#2e2822"),
          poly([(-20, 640), (-20, 540), (140, 590), (200, 640)], fill="#2e2822"),
          poly([(980, 640), (980, 560), (820, 600), (780, 640)], fill="#2e2822"))
    d.add(foreground(r, "#2e2822", "#5c5040", "stones"))
    d.add(g(path("M950,190 C930,150 900,130 850,118", fill="none", stroke="#1d1812", stroke_width=8),
            ellipse(848, 116, 44, 11, fill="#1d1812"), ellipse(890, 138, 34, 9, fill="#1d1812")))
    d.add(vignette(d))
    return d


def serpent_hall():
    """bg5: the serpent princess's lacquered hall."""
    d, r = Draw(), fx.rng("bg5")
    d.add(rect(0, 0, W, HORIZON + 20, fill=d.lin([(0, "#1c0f22"), (1, "#4a2340")])))
    for x in range(0, W + 1, 120):
        d.add(path(f"M{x - 60},0 Q{x},{40} {x + 60},0 Z", fill="#5a1f4a"))
    # The back wall with its serpent emblem, small red pillars along it.
    d.add(circle(480, 66, 40, fill="#2a1430", stroke=GOLD, stroke_width=3))
    d.add(path("M458,90 C446,66 474,40 492,52 C508,64 492,82 474,76 C462,72 468,58 480,61", fill="none",
               stroke=GOLD_LIGHT, stroke_width=4.5, stroke_linecap="round"))
    for x in (150, 290, 670, 810):
        d.add(rect(x - 8, 20, 16, 104, fill="#9a2a22"), rect(x - 8, 20, 5, 104, fill="#c24a36", opacity="0.6"),
              rect(x - 12, 118, 24, 8, fill="#2a1020"))
        d.add(lantern(d, x + (34 if x < 480 else -34), 64, 0.6, "#c0342a"))
    d.add(rect(0, HORIZON - 4, W, 8, fill="#2a1020"))
    # A polished wooden floor and a long carpet down the middle.
    d.add(ground(d, "#5a3440", "#2e1a22", "#d09090"))
    for i in range(-10, 11):
        x = 480 + i * 110
        d.add(line(480 + (x - 480) * 0.25, HORIZON, x, H, stroke="#24121a", stroke_width=1.5, stroke_opacity=0.35))
    d.add(path(f"M420,{HORIZON} L540,{HORIZON} L700,{H} L260,{H} Z", fill="#6a1e2a", opacity="0.55"),
          path(f"M428,{HORIZON} L532,{HORIZON} L680,{H} L280,{H} Z", fill="none", stroke=GOLD, stroke_width=2,
               opacity="0.45"))
    for x, side in ((0, 1), (930, -1)):
        d.add(rect(x, 0, 30, H, fill="#9a2a22"), rect(x + (0 if side > 0 else 20), 0, 10, H, fill="#c24a36", opacity="0.6"))
    d.add(mottle(r, "#f0b0b0", "#1c0c12", 30))
    d.add(lantern(d, 60, 160, 1.2, "#c0342a"), lantern(d, 900, 160, 1.2, "#c0342a"), vignette(d))
    return d


def lantern_festival():
    """bg6: the lantern festival at night."""
    d, r = Draw(), fx.rng("bg6")
    d.add(sky(d, [(0, "#0e1030"), (0.7, "#2a2150"), (1, "#5a3a5a")]))
    d.add(stars(r, 50, HORIZON - 30, (0.6, 1.6), "0.7"))
    d.add(layer(ridge(r, 100, 24, 40, 1.7), "#1c1830"))
    for x, w in ((10, 100), (140, 90), (700, 100), (830, 110)):
        d.add(rect(x, 88, w, 36, fill="#2a1a20"),
              path(f"M{x - 8},88 L{x + w / 2},68 L{x + w + 8},88 Z", fill="#a8321e"),
              rect(x + 8, 96, w - 16, 14, fill="#ffb35a", opacity="0.75"))
    d.add(ground(d, "#5a4050", "#2a2030", "#eaa878"))
    # Strings of lanterns high over the field.
    for y0, sag, n in ((22, 26, 11), (52, 20, 10)):
        d.add(path(f"M-20,{y0} Q480,{y0 + sag * 2} 980,{y0}", fill="none", stroke="#1a1010", stroke_width=2))
        for i in range(n):
            x = 20 + i * (920 / (n - 1))
            k = (x + 20) / 1000
            y = y0 + 4 * sag * k * (1 - k) + 12
            d.add(lantern(d, x, y, 0.6, RED if i % 2 else "#e8842c"))
    d.add(bands(d, "#1c1420"), mottle(r, "#f0b080", "#1c1420"))
    d.add(scatter(r, 40, lambda x, y, s: stone(x, y, s, "#3a2a30", "#8a6a6a")))
    d.add(foreground(r, "#1c1420", "#3a2a30", "stones"))
    for x, y, s in ((40, 610, 1.6), (915, 620, 1.8), (10, 420, 1.1), (945, 400, 1.1)):
        d.add(g(fx.glow(d, x, y - 10 * s, 40 * s, ORANGE_LIGHT, 0.5), fx.place(fx.pumpkin(16), x, y - 13 * s, scale=s)))
    d.add(vignette(d))
    return d


def moonlit_hills():
    """bg7: the hills under the moon, where the dragon's shadow walks."""
    d, r = Draw(), fx.rng("bg7")
    d.add(sky(d, [(0, "#0a1230"), (0.6, "#1e2f5a"), (1, "#3f5a80")]))
    d.add(stars(r, 70, HORIZON - 20, (0.5, 1.5), "0.8"))
    d.add(fx.glow(d, 760, 52, 110, "#dfe8ff", 0.5), circle(760, 52, 30, fill="#f4f6ff"),
          circle(750, 46, 6, fill="#d8dcea"), circle(770, 62, 4, fill="#d8dcea"))
    d.add(layer(ridge(r, 92, 36, 45, 0.4), "#243458"), layer(ridge(r, 112, 22, 30, 2.2), "#1a2644"))
    d.add(torii(170, 112, 0.45, "#0f1628", "#0b1020"))
    d.add(ground(d, "#3a5070", "#18242e", "#9ab0d8"))
    d.add(haze(d, 126, "#a8b8e0", 0.35, 34))
    d.add(bands(d, "#0e161e"), mottle(r, "#c8d8f0", "#0e161e"))
    d.add(tufts(r, ("#16222e", "#5a6e90", "#2e3e58"), 320))
    d.add(foreground(r, "#0c141c", "#2e4058"), vignette(d))
    return d


def arena():
    """bg9: the arena court: a sanded ring under the clan banners, stands full of watchers."""
    d, r = Draw(), fx.rng("bg9")
    d.add(sky(d, [(0, "#23305a"), (0.6, "#6a5a7a"), (1, "#d8a070")]))
    d.add(rect(0, 28, W, 96, fill="#3a2618"))
    for row in range(3):
        y = 36 + row * 28
        for i in range(48):
            x = i * 21 + (row % 2) * 10 + r.uniform(-3, 3)
            shade = ("#1c1410", "#2a1c14", "#3a2a1c")[(i + row) % 3]
            d.add(circle(x, y, 6, fill=shade), rect(x - 7, y + 4, 14, 13, 4, fill=shade))
        d.add(rect(0, y + 17, W, 5, fill="#5a3a22"))
    for i, colour in enumerate(("#34477a", JADE_DARK, RED_DARK, "#5b2f7a")):
        x = 110 + i * 240
        d.add(rect(x, 0, 6, 70, fill=INK), path(f"M{x + 6},4 L{x + 50},4 L{x + 50},60 L{x + 28},50 L{x + 6},60 Z",
                                                  fill=colour, stroke=GOLD, stroke_width=2))
    d.add(rect(0, HORIZON - 6, W, 12, fill="#6a4a2a"), rect(0, HORIZON - 6, W, 3, fill=GOLD, opacity="0.6"))
    d.add(ground(d, "#c0a070", "#7a6040", "#f4e0b0"))
    d.add(ellipse(480, 350, 450, 200, fill="none", stroke="#f4e4c1", stroke_width=5, opacity="0.3"))
    d.add(bands(d, "#5a4028", opacity=0.05), mottle(r, "#fff0c8", "#5a4028"))
    d.add(scatter(r, 50, lambda x, y, s: stone(x, y, s * 0.6, "#8a7050", "#d8c090")))
    for x in (14, 946):
        d.add(rect(x - 10, 150, 20, 490, fill="#4a2c17"), lantern(d, x, 160, 1.2))
    d.add(vignette(d))
    return d


# Background index -> (scene, description).
BACKGROUNDS = {
    1: (forest_path, "forest path by the rice fields at dusk"),
    2: (village_gate, "the village edge at the old sealed gate, lanterns lit"),
    3: (bamboo_grove, "deep in the bamboo grove, light falling through"),
    4: (mountain_ridge, "the windswept mountain ridge at sunset"),
    5: (serpent_hall, "the serpent princess's lacquered hall, red pillars, a long carpet"),
    6: (lantern_festival, "the lantern festival at night, strings of lanterns, pumpkins"),
    7: (moonlit_hills, "moonlit hills with a shrine gate in the mist"),
    9: (arena, "the arena court: a sanded ring, clan banners, the crowd in the stands"),
}


def document(index):
    d = BACKGROUNDS[index][0]()
    return svg_document(W, H, el("defs", "".join(d.defs)) + "".join(d.parts))
