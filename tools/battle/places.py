"""Battle backgrounds: 960 x 640 layered flat scenes (a sky, two or three silhouetted depth layers,
warm lights, and a drawn ground where the 9 x 5 field lies, stage y 90 to 540). The field's middle
is kept calm and even, so units and effects read on it; the detail lives at the horizon and the
edges. BACKGROUNDS maps a battle background index to its scene."""
import math

import fx
from svg import (Draw, circle, ellipse, fmt, g, line, path, poly, rect, GOLD, GOLD_LIGHT, INK, JADE_DARK,
                 ORANGE_LIGHT, RED, RED_DARK, WHITE)

W, H = 960, 640


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def ridge(r, y0, amp, step, seed=0.0, jag=0.6):
    """A horizon line of hills or peaks across the stage: points from x -20 to W + 20."""
    out = []
    x = -20
    i = 0
    while x <= W + 20:
        y = y0 - amp * (0.5 + 0.5 * math.sin(x / 160 + seed)) * (0.7 + 0.3 * math.sin(x / 53 + seed * 2))
        y += r.uniform(-amp, amp) * 0.15 * jag
        out.append((x, y))
        x += step * r.uniform(0.7, 1.3)
        i += 1
    return out


def layer(points, colour, bottom=H, opacity=1.0):
    return poly([(-20, bottom)] + points + [(W + 20, bottom)], fill=colour, opacity=fmt(opacity) if opacity < 1 else None)


def sky(d, stops, horizon):
    return rect(0, 0, W, horizon + 40, fill=d.lin(stops))


def ground(d, horizon, near, far, centre):
    """The floor from the horizon down: darker far off, lit in the middle where the field is."""
    base = d.lin([(0, far), (1, near)])
    light = d.rad([(0, centre, 0.55), (0.6, centre, 0.18), (1, centre, 0)], cx=0.5, cy=0.55, r=0.6)
    return g(rect(0, horizon, W, H - horizon, fill=base), rect(0, horizon, W, H - horizon, fill=light))


def vignette(d):
    v = d.rad([(0, "#000000", 0), (0.7, "#000000", 0.08), (1, "#000000", 0.45)], cx=0.5, cy=0.5, r=0.75)
    return rect(0, 0, W, H, fill=v)


def pine(x, y, s, colour):
    parts = [rect(x - 3 * s, y - 22 * s, 6 * s, 24 * s, fill=colour)]
    for k in range(4):
        wy = y - 18 * s - k * 18 * s
        half = (30 - k * 6) * s
        parts.append(poly([(x - half, wy + 12 * s), (x - half * 0.2, wy - 10 * s), (x, wy - 18 * s),
                           (x + half * 0.2, wy - 10 * s), (x + half, wy + 12 * s)], fill=colour))
    return g(*parts)


def round_tree(x, y, s, colour, light=None):
    parts = [rect(x - 4 * s, y - 30 * s, 8 * s, 32 * s, fill=colour)]
    for dx, dy, r in ((-18, -44, 22), (16, -48, 24), (0, -66, 26), (-4, -40, 20)):
        parts.append(circle(x + dx * s, y + dy * s, r * s, fill=colour))
    if light:
        parts.append(circle(x - 6 * s, y - 72 * s, 12 * s, fill=light, opacity="0.25"))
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


def scatter(r, horizon, n, draw, avoid=True):
    """n details spread over the ground, larger near the viewer; the field's middle stays clear."""
    out = []
    for _ in range(n):
        y = r.uniform(horizon + 10, H - 4)
        depth = (y - horizon) / (H - horizon)
        x = r.uniform(-10, W + 10)
        if avoid and 130 < x < 830 and 190 < y < 560 and r.random() < 0.85:
            continue
        out.append(draw(x, y, 0.5 + depth * 1.1))
    return g(*out)


def lantern(d, x, y, s, colour=RED, lit=ORANGE_LIGHT):
    return g(fx.glow(d, x, y, 40 * s, lit, 0.55),
             line(x, y - 18 * s, x, y - 30 * s, stroke=INK, stroke_width=1.5 * s),
             rect(x - 9 * s, y - 18 * s, 18 * s, 5 * s, 1.5 * s, fill=INK),
             ellipse(x, y, 11 * s, 14 * s, fill=colour, stroke=INK, stroke_width=1.5 * s),
             ellipse(x, y, 6 * s, 12 * s, fill=lit, opacity="0.55"),
             rect(x - 9 * s, y + 12 * s, 18 * s, 4 * s, 1.5 * s, fill=INK))


def roof_house(x, y, w, h, wall, roof, window=None):
    parts = [rect(x, y - h, w, h, fill=wall),
             path(f"M{fmt(x - 16)},{fmt(y - h)} Q{fmt(x + w / 2)},{fmt(y - h - 34)} {fmt(x + w + 16)},{fmt(y - h)} "
                  f"L{fmt(x + w + 4)},{fmt(y - h + 8)} L{fmt(x - 4)},{fmt(y - h + 8)} Z", fill=roof)]
    if window:
        parts.append(rect(x + w * 0.35, y - h * 0.7, w * 0.22, h * 0.3, fill=window, opacity="0.9"))
    return g(*parts)


def torii(x, y, s, colour, dark):
    return g(rect(x - 46 * s, y - 120 * s, 9 * s, 120 * s, fill=colour), rect(x + 37 * s, y - 120 * s, 9 * s, 120 * s, fill=colour),
             rect(x - 56 * s, y - 104 * s, 112 * s, 8 * s, fill=colour),
             path(f"M{fmt(x - 66 * s)},{fmt(y - 124 * s)} Q{fmt(x)},{fmt(y - 132 * s)} {fmt(x + 66 * s)},{fmt(y - 124 * s)} "
                  f"L{fmt(x + 62 * s)},{fmt(y - 114 * s)} L{fmt(x - 62 * s)},{fmt(y - 114 * s)} Z", fill=dark))


def mist(d, y, colour, opacity=0.35, height=60):
    m = d.lin([(0, colour, 0), (0.5, colour, opacity), (1, colour, 0)])
    return rect(0, y - height / 2, W, height, fill=m)


# ---------------------------------------------------------------- the scenes

def forest_path():
    """bg1: the forest path by the rice fields at dusk."""
    d, r = Draw(), fx.rng("bg1")
    hz = 200
    d.add(sky(d, [(0, "#3b3563"), (0.55, "#b5606a"), (1, "#f2b46a")], hz))
    d.add(fx.glow(d, 700, 150, 170, "#ffe3a0", 0.55), circle(700, 150, 34, fill="#fff3cf"))
    d.add(layer(ridge(r, 160, 60, 40, 1.0), "#6d4f78"), layer(ridge(r, 188, 40, 30, 2.4), "#4f3a5e"))
    # Rice terraces catching the sky on the left.
    for i, (y, c) in enumerate(((206, "#d9967a"), (224, "#c78472"), (244, "#b67468"))):
        d.add(path(f"M-20,{y} C150,{y - 8} 260,{y + 6} 360,{y} L360,{y + 14} C260,{y + 20} 150,{y + 6} -20,{y + 14} Z",
                   fill=c, opacity="0.9"))
    d.add(ground(d, hz + 10, "#3e4a2a", "#5d6a36", "#c9b26a"))
    d.add(path("M300,640 C380,520 440,420 520,330 C560,290 610,250 700,214 L760,214 C690,260 650,300 620,340 "
               "C560,420 540,520 560,640 Z", fill="#b89262", opacity="0.55"))
    d.add(scatter(r, hz + 10, 260, lambda x, y, s: grass(r, x, y, s, "#2f3a20" if r.random() < 0.5 else "#6f7d3c")))
    d.add(scatter(r, hz + 10, 30, lambda x, y, s: stone(x, y, s, "#6d6250", "#b8a888")))
    for x, s in ((40, 2.6), (120, 2.0), (880, 2.8), (930, 2.2), (820, 1.9)):
        d.add(pine(x, 300 + s * 40, s, "#1f2616"))
    d.add(lantern(d, 860, 250, 1.1), vignette(d))
    return d


def village_gate():
    """bg2: the village edge at the old sealed gate."""
    d, r = Draw(), fx.rng("bg2")
    hz = 210
    d.add(sky(d, [(0, "#2d2b50"), (0.6, "#8a5468"), (1, "#e39a62")], hz))
    d.add(layer(ridge(r, 150, 50, 50, 0.3), "#574566"))
    for x, w, h in ((60, 90, 50), (170, 70, 40), (620, 80, 46), (720, 100, 54), (840, 80, 40)):
        d.add(roof_house(x, hz, w, h, "#3c2a2e", "#2a1c22", "#ffb35a"))
    # The palisade and the great gate.
    d.add(g(*[rect(x, hz - 46, 16, 70, fill="#4a3424") for x in range(-10, 980, 18)]))
    d.add(rect(0, hz - 10, W, 12, fill="#3a2618"))
    d.add(rect(330, hz - 118, 300, 16, fill="#5a3a22"), rect(350, hz - 102, 24, 130, fill="#5a3a22"),
          rect(586, hz - 102, 24, 130, fill="#5a3a22"), rect(374, hz - 84, 212, 112, fill="#3a2418"),
          path(f"M310,{hz - 118} Q480,{hz - 150} 650,{hz - 118} L640,{hz - 108} L320,{hz - 108} Z", fill="#24160f"),
          rect(470, hz - 80, 20, 100, fill="#2a1a10"), circle(480, hz - 40, 12, fill=GOLD, opacity="0.8"))
    for x in (300, 660):
        d.add(lantern(d, x, hz - 70, 1.2))
    d.add(ground(d, hz + 20, "#4a3a2a", "#6e5a40", "#d6b27a"))
    d.add(scatter(r, hz + 20, 140, lambda x, y, s: stone(x, y, s * 0.8, "#5a4a38", "#a89070")))
    d.add(scatter(r, hz + 20, 120, lambda x, y, s: grass(r, x, y, s, "#3d3a22")))
    d.add(vignette(d))
    return d


def bamboo_grove():
    """bg3: deep in the bamboo grove, light falling through."""
    d, r = Draw(), fx.rng("bg3")
    hz = 230
    d.add(sky(d, [(0, "#1e3a2e"), (0.6, "#4f7a4a"), (1, "#b8c97a")], hz))
    for depth, colour, n in ((0, "#3f6a46", 26), (1, "#2c4f36", 18)):
        for i in range(n):
            x = r.uniform(-20, W + 20)
            wdt = 10 + depth * 8
            d.add(rect(x, 0, wdt, hz + 40 + depth * 30, fill=colour))
            for y in range(30, hz + 40, 70):
                d.add(rect(x - 1, y + r.uniform(-10, 10), wdt + 2, 3, fill="#1d3325"))
    shafts = d.lin([(0, "#fff6c0", 0.0), (0.4, "#fff6c0", 0.22), (1, "#fff6c0", 0)])
    for x in (260, 520, 700):
        d.add(poly([(x, 0), (x + 60, 0), (x + 180, H), (x + 40, H)], fill=shafts))
    d.add(ground(d, hz + 10, "#33482a", "#52663a", "#b6bd78"))
    d.add(scatter(r, hz + 10, 300, lambda x, y, s: grass(r, x, y, s, "#24361e" if r.random() < 0.6 else "#6f8a44")))
    for x in (20, 70, 900, 945):
        d.add(rect(x, -10, 26, H, fill="#1b2c1c"), *[rect(x - 2, y, 30, 5, fill="#0f1a10") for y in range(40, H, 110)])
        d.add(path(f"M{x + 13},{140} q30,-10 50,-40 q-30,4 -50,40 Z", fill="#1b2c1c"))
    d.add(vignette(d))
    return d


def mountain_ridge():
    """bg4: the windswept ridge at sunset."""
    d, r = Draw(), fx.rng("bg4")
    hz = 190
    d.add(sky(d, [(0, "#2b3f6b"), (0.5, "#c47a5a"), (1, "#f7c77a")], hz))
    d.add(fx.glow(d, 250, 170, 200, "#ffd79a", 0.6), circle(250, 175, 40, fill="#fff0c8"))
    d.add(layer(ridge(r, 120, 90, 35, 0.7, 1.6), "#8a6a7a"), layer(ridge(r, 165, 60, 28, 3.1, 1.4), "#5f4a5c"))
    d.add(mist(d, 190, "#f2d0b0", 0.4, 50))
    d.add(ground(d, hz + 6, "#4a4034", "#7a6a52", "#d8bb8a"))
    d.add(scatter(r, hz + 6, 80, lambda x, y, s: stone(x, y, s * 1.3, "#5c5448", "#aa9c84")))
    d.add(scatter(r, hz + 6, 160, lambda x, y, s: grass(r, x, y, s, "#5e5a30")))
    # Cliff rocks and a wind-bent pine at the edges.
    d.add(poly([(-20, 640), (-20, 300), (60, 260), (120, 330), (150, 640)], fill="#2e2822"),
          poly([(980, 640), (980, 280), (900, 250), (850, 320), (820, 640)], fill="#2e2822"))
    d.add(g(path("M900,260 C880,200 860,170 800,150", fill="none", stroke="#1d1812", stroke_width=9),
            ellipse(800, 148, 50, 14, fill="#1d1812"), ellipse(850, 175, 40, 12, fill="#1d1812")))
    d.add(vignette(d))
    return d


def serpent_hall():
    """bg5: the serpent princess's lacquered hall."""
    d, r = Draw(), fx.rng("bg5")
    hz = 220
    d.add(rect(0, 0, W, hz + 40, fill=d.lin([(0, "#1c0f22"), (1, "#4a2340")])))
    # Drapes and the back wall with a serpent emblem.
    d.add(circle(480, 110, 70, fill="#2a1430", stroke=GOLD, stroke_width=3, opacity="0.9"))
    d.add(path("M440,150 C420,110 470,70 500,90 C530,110 500,140 470,130 C450,124 460,100 480,104", fill="none",
               stroke=GOLD_LIGHT, stroke_width=6, stroke_linecap="round"))
    for x in range(0, W + 1, 120):
        d.add(path(f"M{x - 60},0 Q{x},{70} {x + 60},0 Z", fill="#5a1f4a"))
    d.add(rect(0, hz - 10, W, 14, fill="#2a1020"))
    # Floor tiles in perspective.
    d.add(ground(d, hz, "#3a2430", "#5a3440", "#c98a8a"))
    vp = (480, hz - 260)
    for i in range(-8, 9):
        x = 480 + i * 120
        d.add(line(vp[0] + (x - vp[0]) * 0.19, hz, x, H, stroke="#2a1620", stroke_width=2, stroke_opacity=0.6))
    for k in range(1, 9):
        y = hz + (H - hz) * (k / 8) ** 1.6
        d.add(line(0, y, W, y, stroke="#2a1620", stroke_width=2, stroke_opacity=0.6))
    # Red pillars with lanterns.
    for x, s in ((40, 1.5), (200, 1.0), (760, 1.0), (920, 1.5)):
        wdt = 34 * s
        d.add(rect(x - wdt / 2, 0, wdt, hz + 40 * s + (120 if s > 1 else 0), fill="#9a2a22"),
              rect(x - wdt / 2, 0, wdt * 0.3, hz + 40 * s + (120 if s > 1 else 0), fill="#c24a36", opacity="0.6"),
              rect(x - wdt / 2 - 6, hz + 40 * s + (120 if s > 1 else 0) - 14, wdt + 12, 16, fill="#2a1020"))
        d.add(lantern(d, x + (50 if x < 480 else -50) * s, 150 * s, s * 0.9, "#c0342a"))
    d.add(vignette(d))
    return d


def lantern_festival():
    """bg6: the lantern festival at night."""
    d, r = Draw(), fx.rng("bg6")
    hz = 220
    d.add(sky(d, [(0, "#0e1030"), (0.7, "#2a2150"), (1, "#5a3a5a")], hz))
    for _ in range(60):
        d.add(circle(r.uniform(0, W), r.uniform(0, hz - 40), r.uniform(0.6, 1.8), fill=WHITE, opacity="0.7"))
    d.add(layer(ridge(r, 180, 40, 40, 1.7), "#1c1830"))
    for x, w in ((30, 120), (190, 110), (660, 120), (820, 130)):
        d.add(rect(x, hz - 50, w, 60, fill="#2a1a20"),
              path(f"M{x - 10},{hz - 50} L{x + w / 2},{hz - 80} L{x + w + 10},{hz - 50} Z", fill="#a8321e"),
              rect(x + 8, hz - 40, w - 16, 20, fill="#ffb35a", opacity="0.75"))
    # Strings of lanterns across the stage.
    for y0, sag in ((60, 40), (110, 30)):
        d.add(path(f"M-20,{y0} Q480,{y0 + sag * 2} 980,{y0}", fill="none", stroke="#1a1010", stroke_width=2))
        for i in range(11):
            x = 20 + i * 92
            k = x / W
            y = y0 + 4 * sag * k * (1 - k) * 2 / 2 + 14
            d.add(lantern(d, x, y, 0.8, RED if i % 2 else "#e8842c"))
    d.add(ground(d, hz + 10, "#2a2030", "#4a3440", "#e0a070"))
    d.add(scatter(r, hz + 10, 40, lambda x, y, s: stone(x, y, s, "#3a2a30", "#8a6a6a")))
    for x, y, s in ((60, 600, 1.6), (900, 610, 1.8), (120, 560, 1.0), (840, 545, 1.1)):
        d.add(place_pumpkin(d, x, y, s))
    d.add(vignette(d))
    return d


def place_pumpkin(d, x, y, s):
    return g(fx.glow(d, x, y - 10 * s, 40 * s, ORANGE_LIGHT, 0.5), fx.place(fx.pumpkin(16), x, y - 13 * s, scale=s))


def moonlit_hills():
    """bg7: the hills under the moon, where the dragon's shadow walks."""
    d, r = Draw(), fx.rng("bg7")
    hz = 200
    d.add(sky(d, [(0, "#0a1230"), (0.6, "#1e2f5a"), (1, "#3f5a80")], hz))
    for _ in range(80):
        d.add(circle(r.uniform(0, W), r.uniform(0, hz - 30), r.uniform(0.5, 1.6), fill=WHITE, opacity="0.8"))
    d.add(fx.glow(d, 720, 90, 150, "#dfe8ff", 0.5), circle(720, 90, 44, fill="#f4f6ff"),
          circle(706, 80, 8, fill="#d8dcea"), circle(736, 104, 6, fill="#d8dcea"))
    d.add(layer(ridge(r, 150, 50, 45, 0.4), "#243458"), layer(ridge(r, 185, 34, 30, 2.2), "#1a2644"))
    d.add(torii(190, 186, 0.7, "#0f1628", "#0b1020"))
    d.add(mist(d, 200, "#a8b8e0", 0.3, 60))
    d.add(ground(d, hz + 8, "#1c2a3a", "#2e4058", "#8aa0c8"))
    d.add(scatter(r, hz + 8, 320, lambda x, y, s: grass(r, x, y, s, "#16222e" if r.random() < 0.5 else "#5a6e90")))
    d.add(vignette(d))
    return d


def arena():
    """bg9: the arena court: a sanded ring under the clan banners, stands full of watchers."""
    d, r = Draw(), fx.rng("bg9")
    hz = 200
    d.add(sky(d, [(0, "#23305a"), (0.6, "#6a5a7a"), (1, "#d8a070")], hz))
    # Stands and the crowd.
    d.add(rect(0, 90, W, 120, fill="#3a2618"))
    for row in range(3):
        y = 100 + row * 34
        for i in range(40):
            x = i * 25 + (row % 2) * 12 + r.uniform(-3, 3)
            shade = ("#1c1410", "#2a1c14", "#3a2a1c")[(i + row) % 3]
            d.add(circle(x, y, 7, fill=shade), rect(x - 8, y + 5, 16, 16, 4, fill=shade))
        d.add(rect(0, y + 20, W, 6, fill="#5a3a22"))
    # Banners of the four arts.
    for i, colour in enumerate(("#34477a", JADE_DARK, RED_DARK, "#5b2f7a")):
        x = 90 + i * 260
        d.add(rect(x, 10, 8, 110, fill=INK), path(f"M{x + 8},16 L{x + 70},16 L{x + 70},96 L{x + 39},82 L{x + 8},96 Z",
                                                   fill=colour, stroke=GOLD, stroke_width=2))
    d.add(rect(0, hz - 6, W, 16, fill="#6a4a2a"), rect(0, hz - 6, W, 4, fill=GOLD, opacity="0.6"))
    d.add(ground(d, hz + 10, "#7a6040", "#b49060", "#f0d8a0"))
    d.add(ellipse(480, 400, 440, 150, fill="none", stroke="#f4e4c1", stroke_width=5, opacity="0.35"))
    d.add(ellipse(480, 400, 60, 22, fill="none", stroke="#f4e4c1", stroke_width=3, opacity="0.3"))
    d.add(scatter(r, hz + 10, 60, lambda x, y, s: stone(x, y, s * 0.6, "#8a7050", "#d8c090")))
    for x in (40, 920):
        d.add(rect(x - 10, 240, 20, 400, fill="#4a2c17"), lantern(d, x, 250, 1.3))
    d.add(vignette(d))
    return d


# Background index -> (scene, description).
BACKGROUNDS = {
    1: (forest_path, "forest path by the rice fields at dusk"),
    2: (village_gate, "the village edge at the old sealed gate, lanterns lit"),
    3: (bamboo_grove, "deep in the bamboo grove, light falling through"),
    4: (mountain_ridge, "the windswept mountain ridge at sunset"),
    5: (serpent_hall, "the serpent princess's lacquered hall, red pillars and lanterns"),
    6: (lantern_festival, "the lantern festival at night, strings of lanterns, pumpkins"),
    7: (moonlit_hills, "moonlit hills with a shrine gate in the mist"),
    9: (arena, "the arena court: a sanded ring, clan banners, the crowd in the stands"),
}


def document(index):
    d = BACKGROUNDS[index][0]()
    from svg import svg_document, el
    return svg_document(W, H, el("defs", "".join(d.defs)) + "".join(d.parts))
