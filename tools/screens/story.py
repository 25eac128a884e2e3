"""The five pictures of cut scene cs1, the game's opening: the village at dusk, the young ninja's
training at dawn, the threat stirring at the edge of the forest, the master's charge by the fire,
and the departure at sunrise. 960 x 640 layered flat scenes in the manner of the battle
backgrounds, with the story's people in front; the bottom 150 px darken softly so the caption
written over them (white, bold, at y 510 to 610) always reads. SHOTS maps a picture's number to
its scene and a few words on it."""
import figures
import fx
import places
from places import H, W, haze, lantern, layer, pine, ridge, roof_house, sky, stars, stone_lantern, vignette
from svg import (Draw, circle, el, ellipse, fmt, g, line, path, rect, svg_document, GOLD, GOLD_LIGHT, INK,
                 RED, WOOD, WOOD_LIGHT)


def caption_band(d):
    """The soft darkening under the caption."""
    shade = d.lin([(0, "#000000", 0), (0.45, "#000000", 0.45), (1, "#000000", 0.72)])
    return rect(0, 470, W, H - 470, fill=shade)


def hills(d, r, colours, base, amp, seed):
    return [layer(ridge(r, base + i * 26, amp - i * 8, 36, seed + i * 1.3), c) for i, c in enumerate(colours)]


def village_row(r, y, n, x0, x1, wall, roof, window, scale=1.0):
    """A row of houses with lit windows between x0 and x1, their walls standing on y."""
    out = []
    x = x0
    while x < x1:
        w = r.uniform(54, 86) * scale
        h = r.uniform(26, 38) * scale
        out.append(roof_house(x, y + r.uniform(-4, 4), w, h, wall, roof, window))
        x += w + r.uniform(14, 30) * scale
    return g(*out)


def pagoda(x, y, s, colour, light):
    """A three-roofed pagoda standing on y."""
    parts = []
    for i in range(3):
        w = (64 - i * 12) * s
        top = y - (i + 1) * 34 * s
        parts.append(rect(x - w * 0.36, top, w * 0.72, 34 * s, fill=colour))
        parts.append(path(f"M{fmt(x - w)},{fmt(top + 4 * s)} Q{fmt(x)},{fmt(top - 14 * s)} {fmt(x + w)},{fmt(top + 4 * s)} "
                          f"L{fmt(x + w * 0.8)},{fmt(top + 9 * s)} L{fmt(x - w * 0.8)},{fmt(top + 9 * s)} Z", fill=colour))
        parts.append(rect(x - 5 * s, top + 14 * s, 10 * s, 10 * s, fill=light, opacity="0.85"))
    parts.append(line(x, y - 102 * s, x, y - 130 * s, stroke=colour, stroke_width=3 * s))
    return g(*parts)


def lantern_string(d, x0, y0, x1, y1, sag, n, s=0.5):
    out = [path(f"M{fmt(x0)},{fmt(y0)} Q{fmt((x0 + x1) / 2)},{fmt((y0 + y1) / 2 + sag * 2)} {fmt(x1)},{fmt(y1)}",
                fill="none", stroke="#1a1010", stroke_width=1.5)]
    for i in range(1, n + 1):
        k = i / (n + 1)
        x = x0 + (x1 - x0) * k
        y = y0 + (y1 - y0) * k + 4 * sag * k * (1 - k) + 10 * s
        out.append(lantern(d, x, y, s, RED if i % 2 else "#e8842c"))
    return g(*out)


def cherry_tree(d, r, x, y, s):
    """A cherry tree in bloom, its trunk standing on y."""
    parts = [path(f"M{fmt(x - 10 * s)},{fmt(y)} C{fmt(x - 6 * s)},{fmt(y - 60 * s)} {fmt(x - 30 * s)},{fmt(y - 110 * s)} "
                  f"{fmt(x - 60 * s)},{fmt(y - 150 * s)} L{fmt(x - 48 * s)},{fmt(y - 156 * s)} C{fmt(x - 14 * s)},{fmt(y - 120 * s)} "
                  f"{fmt(x + 4 * s)},{fmt(y - 80 * s)} {fmt(x + 12 * s)},{fmt(y)} Z", fill="#3a2420")]
    for _ in range(34):
        cx = x - 40 * s + r.uniform(-90, 90) * s
        cy = y - 160 * s + r.uniform(-50, 40) * s
        rr = r.uniform(16, 30) * s
        parts.append(circle(cx, cy, rr, fill=r.choice(("#f6a8c4", "#f08ab8", "#ffd0e0", "#e07aa4")), opacity="0.92"))
    return g(*parts)


def petals(r, n, top, bottom, colour="#ffc8dc"):
    return g(*[fx.place(fx.petal(r.uniform(4, 7), colour), r.uniform(0, W), r.uniform(top, bottom), r.uniform(0, 360),
                        opacity=r.uniform(0.6, 0.95)) for _ in range(n)])


def tufts(r, colours, n, top):
    """Grass tufts on the ground in front, below top."""
    return places.scatter(r, n, lambda x, y, s: places.grass(r, x, y, s, colours[int(r.random() * len(colours))]),
                          top=top, clear=0.0)


def ground_strip(d, top, far, near, light):
    base = d.lin([(0, far), (1, near)])
    lit = d.rad([(0, light, 0.45), (1, light, 0)], cx=0.5, cy=0.2, r=0.7)
    return g(rect(0, top, W, H - top, fill=base), rect(0, top, W, H - top, fill=lit))


# ---------------------------------------------------------------- the five pictures


def village():
    """1: the village in the hills at dusk, lanterns being lit; the young ninja looks down on it."""
    d, r = Draw(), fx.rng("cs1-village")
    d.add(sky(d, [(0, "#2c2a58"), (0.45, "#8c5470"), (0.8, "#e8986a"), (1, "#f6c27a")], 330))
    d.add(stars(r, 30, 120, (0.5, 1.3), "0.6"))
    d.add(fx.glow(d, 700, 250, 170, "#ffd8a0", 0.5), circle(700, 262, 34, fill="#fff0c8", opacity="0.9"))
    d.add(*hills(d, r, ("#7a5a86", "#5a4672", "#433a5e"), 230, 70, 0.4))
    d.add(haze(d, 300, "#f0b0a0", 0.4, 50))
    d.add(pagoda(372, 318, 1.1, "#2a2036", "#ffb35a"))
    # The valley floor and two rows of houses, the far one smaller.
    d.add(ground_strip(d, 320, "#4a4a5a", "#2a2630", "#e8a070"))
    d.add(village_row(r, 352, 12, -20, 980, "#3c2a34", "#2a1c26", "#ffc060", 0.8))
    d.add(village_row(r, 396, 10, 10, 980, "#4a3030", "#2e1c20", "#ffb050", 1.05))
    d.add(lantern_string(d, -10, 330, 420, 342, 12, 7, 0.42), lantern_string(d, 520, 338, 970, 326, 12, 7, 0.42))
    for x in (90, 330, 610, 860):
        d.add(fx.glow(d, x, 392, 60, "#ffb050", 0.35))
    # The hill in front, where the path comes up, and a cherry tree over it.
    d.add(path("M-20,470 C160,430 380,428 560,450 C720,470 860,440 980,420 L980,640 L-20,640 Z", fill="#2e2a2c"))
    d.add(path("M520,640 C560,560 600,500 660,452 L700,450 C660,500 640,570 640,640 Z", fill="#6a5040", opacity="0.6"))
    d.add(cherry_tree(d, r, 150, 470, 1.35), petals(r, 40, 200, 520))
    d.add(tufts(r, ("#1c1a1c", "#3a3030"), 90, 480))
    d.add(fx.place(figures.ninja(), 720, 470, scale=1.05))
    d.add(stone_lantern(d, 860, 458, 1.1))
    d.add(caption_band(d), vignette(d))
    return d


def training_post(x, y, s):
    """A wooden training post with two arms and straw bindings, standing on y."""
    return g(rect(x - 7 * s, y - 120 * s, 14 * s, 120 * s, fill=WOOD, stroke=INK, stroke_width=2),
             rect(x - 30 * s, y - 96 * s, 60 * s, 9 * s, 3, fill=WOOD_LIGHT, stroke=INK, stroke_width=2),
             rect(x - 24 * s, y - 62 * s, 48 * s, 8 * s, 3, fill=WOOD_LIGHT, stroke=INK, stroke_width=2),
             rect(x - 10 * s, y - 118 * s, 20 * s, 14 * s, 3, fill="#d8b86a", stroke=INK, stroke_width=1.5),
             rect(x - 10 * s, y - 44 * s, 20 * s, 14 * s, 3, fill="#d8b86a", stroke=INK, stroke_width=1.5))


def training():
    """2: the training yard at dawn; the ninja cuts with a wooden sword, the master watches."""
    d, r = Draw(), fx.rng("cs1-training")
    d.add(sky(d, [(0, "#6a8ab8"), (0.5, "#f0c0a0"), (1, "#ffe4a8")], 300))
    d.add(fx.glow(d, 480, 270, 260, "#fff2c0", 0.7), circle(480, 282, 46, fill="#fff6d8"))
    d.add(fx.rays(480, 282, 60, 420, 18, "#fff2c0", 18, 0.18))
    d.add(*hills(d, r, ("#a88aa0", "#8a7a96"), 250, 50, 2.0))
    # The dojo behind the yard: a long hall with a curved roof and paper walls.
    d.add(rect(60, 214, 840, 92, fill="#5a3a26"), rect(80, 230, 800, 70, fill="#f4e4c1", opacity="0.92"))
    for x in range(80, 881, 50):
        d.add(rect(x, 230, 4, 70, fill="#5a3a26"))
    d.add(rect(80, 262, 800, 3, fill="#5a3a26"))
    d.add(path("M20,218 Q480,164 940,218 L920,232 Q480,184 40,232 Z", fill="#3a2a36", stroke=INK, stroke_width=2))
    d.add(rect(0, 300, W, 14, fill="#4a2c17"))
    d.add(ground_strip(d, 310, "#d8b884", "#8a6a44", "#fff0c0"))
    d.add(places.mottle(r, "#f6dcaa", "#7a5a3a", 30, 316))
    for x, s in ((150, 1.0), (820, 1.1)):
        d.add(training_post(x, 420, s))
    d.add(g(*[places.stone(r.uniform(0, W), r.uniform(470, 600), r.uniform(0.6, 1.2), "#8a7050", "#d8c090")
              for _ in range(16)]))
    # Swishes of the cut in the air and a puff of dust at the feet.
    d.add(path("M290,300 C350,250 430,262 470,330", fill="none", stroke="#ffffff", stroke_width=5, opacity="0.65",
               stroke_linecap="round"),
          path("M300,320 C350,282 410,290 446,338", fill="none", stroke="#ffffff", stroke_width=2.5, opacity="0.45",
               stroke_linecap="round"),
          fx.puff(360, 458, 22, "#e8d0a0", 0.5), fx.puff(400, 462, 16, "#e8d0a0", 0.4))
    d.add(fx.place(figures.ninja("train"), 380, 462, scale=1.45))
    d.add(fx.place(figures.elder(), 640, 452, scale=1.3, sx=-1.3))
    d.add(caption_band(d), vignette(d))
    return d


def threat():
    """3: night at the edge of the forest: a great shadow behind the pines, fire imps creeping
    out toward the rice fields."""
    d, r = Draw(), fx.rng("cs1-threat")
    d.add(sky(d, [(0, "#070a1c"), (0.6, "#1a1a3a"), (1, "#3a2440")], 360))
    d.add(stars(r, 60, 200, (0.5, 1.4), "0.7"))
    d.add(circle(820, 80, 30, fill="#e8e4d0", opacity="0.85"), circle(834, 72, 28, fill="#0d1024"))
    d.add(fx.glow(d, 480, 250, 300, "#a02030", 0.35))
    d.add(fx.place(figures.shadow_beast(), 480, 330, scale=1.25))
    # The treeline in front of it, ragged and black.
    for depth, colour, y0 in ((0, "#10141e", 320), (1, "#0a0c14", 350)):
        x = -30
        while x < W + 30:
            s = r.uniform(1.3, 2.1) - depth * 0.2
            d.add(pine(x, y0 + r.uniform(-10, 10), s, colour))
            x += r.uniform(26, 46)
    d.add(rect(0, 346, W, 20, fill="#0a0c14"))
    # The rice fields, with the moon and the fire in their water, and a fence along them.
    d.add(rect(0, 360, W, H - 360, fill=d.lin([(0, "#1a2230"), (1, "#0c1018")])))
    for i, y in enumerate(range(372, 470, 18)):
        d.add(path(f"M-20,{y} C200,{y - 4} 700,{y + 4} 980,{y}", fill="none", stroke="#2a3a50", stroke_width=2,
                   opacity="0.7"))
    d.add(g(*[rect(x, 454, 5, 34, fill="#2a1e16") for x in range(-10, 980, 46)]),
          rect(0, 462, W, 4, fill="#2a1e16"), rect(0, 476, W, 4, fill="#2a1e16"))
    for x, y, s, c, hot in ((250, 420, 0.9, "#e04a2a", "#ffc060"), (360, 440, 1.0, "#3a7ae0", "#a8e0ff"),
                            (610, 430, 1.0, "#e04a2a", "#ffc060"), (720, 416, 0.8, "#3ab060", "#c8ffb0")):
        d.add(fx.glow(d, x, y - 30 * s, 70 * s, c, 0.55), fx.place(figures.imp(c, hot), x, y, scale=s))
        d.add(ellipse(x, y + 40, 22 * s, 5, fill=c, opacity="0.3"))
    d.add(tufts(r, ("#0c1210", "#1a2418"), 60, 490))
    d.add(caption_band(d), vignette(d))
    return d


def charge():
    """4: by the fire in the village square at night the master hands the young ninja the sacred
    scroll; lanterns and the villagers' houses behind."""
    d, r = Draw(), fx.rng("cs1-charge")
    d.add(sky(d, [(0, "#0c0e2a"), (0.7, "#24204a"), (1, "#4a2e48")], 300))
    d.add(stars(r, 70, 220, (0.5, 1.5), "0.8"))
    d.add(*hills(d, r, ("#1c1a34", "#151428"), 220, 40, 3.0))
    d.add(village_row(r, 318, 10, -20, 980, "#2a1e26", "#1a121a", "#ffb35a", 1.2))
    d.add(lantern_string(d, -10, 212, 980, 212, 22, 11, 0.55))
    d.add(ground_strip(d, 316, "#3a2a26", "#1a1210", "#ffa050"))
    d.add(fx.place(figures.campfire(d, fx.glow), 480, 470, scale=1.6))
    d.add(fx.place(figures.ninja("bow"), 330, 470, scale=1.35))
    d.add(fx.place(figures.elder("give"), 630, 466, scale=1.3, sx=-1.3))
    d.add(g(*[fx.sparkle(480 + r.uniform(-50, 50), r.uniform(300, 390), r.uniform(2, 4), "#ffd080",
                         r.uniform(0.5, 0.9)) for _ in range(14)]))
    # The scroll glows in the master's hand.
    d.add(fx.glow(d, 575, 392, 40, GOLD_LIGHT, 0.6))
    for x, s in ((70, 1.3), (900, 1.3)):
        d.add(stone_lantern(d, x, 470, s))
    d.add(caption_band(d), vignette(d))
    return d


def departure():
    """5: sunrise; the young ninja walks out through the village gate on the road to the hills,
    villagers waving behind."""
    d, r = Draw(), fx.rng("cs1-departure")
    d.add(sky(d, [(0, "#4a6aa8"), (0.5, "#f0a878"), (1, "#ffe0a0")], 330))
    d.add(fx.glow(d, 520, 250, 240, "#fff0c0", 0.7), circle(520, 262, 40, fill="#fff8e0"))
    d.add(*hills(d, r, ("#9a7a9a", "#7a6a8a", "#5a5a78"), 236, 64, 1.1))
    d.add(haze(d, 300, "#ffe0c0", 0.5, 40))
    for x in range(-20, 980, 30):
        if not 380 < x < 640:
            d.add(pine(x + r.uniform(-6, 6), 318 + r.uniform(-4, 4), r.uniform(0.7, 1.0), "#4a4a50"))
    d.add(ground_strip(d, 312, "#8a8a5a", "#3a3a28", "#ffe0a0"))
    # The road from the gate to the sun, and the fields on either side.
    d.add(path("M360,640 C420,520 480,420 510,316 L530,316 C540,420 600,520 700,640 Z", fill="#c8a06a", opacity="0.8"))
    for i in range(5):
        y = 330 + i * 24
        d.add(path(f"M-20,{y} C160,{y - 6} 300,{y + 4} 440,{y}", fill="none", stroke="#6a7a3a", stroke_width=3,
                   opacity="0.6"),
              path(f"M600,{y} C740,{y + 4} 860,{y - 6} 980,{y}", fill="none", stroke="#6a7a3a", stroke_width=3,
                   opacity="0.6"))
    # The gate: two posts and a crossbeam framing the picture, lanterns on the posts.
    post = "#3a2416"
    d.add(rect(150, 120, 44, 520, fill=post, stroke=INK, stroke_width=2),
          rect(766, 120, 44, 520, fill=post, stroke=INK, stroke_width=2),
          rect(110, 100, 740, 30, fill="#4a2c1a", stroke=INK, stroke_width=2),
          path("M80,92 Q480,58 880,92 L866,106 Q480,74 94,106 Z", fill="#2a1a12", stroke=INK, stroke_width=2),
          rect(130, 150, 700, 16, fill="#4a2c1a", stroke=INK, stroke_width=2),
          rect(430, 128, 100, 38, 3, fill="#5a3a22", stroke=GOLD, stroke_width=2))
    d.add(path("M458,148 L502,148 M480,136 L480,160", stroke=GOLD, stroke_width=3))
    d.add(lantern(d, 230, 210, 1.1), lantern(d, 730, 210, 1.1))
    d.add(fx.place(figures.ninja("walk"), 500, 440, scale=1.1))
    for x, s, c, k in ((90, 1.0, "#4a7a50", "#2a4a30"), (260, 0.75, "#a8563a", "#6a3020"),
                       (700, 0.8, "#5a5a9a", "#34346a"), (880, 1.05, "#9a7a3a", "#5a4a20")):
        d.add(fx.place(figures.villager(c, k, wave=True, child=s < 0.8), x, 560 + (1 - s) * 40, scale=s * 1.1,
                       sx=(s * 1.1 if x < 480 else -s * 1.1)))
    d.add(petals(r, 24, 100, 480))
    d.add(caption_band(d), vignette(d))
    return d


SHOTS = {
    1: (village, "the village in the misty hills at dusk, lanterns lit; the young ninja looks down on it"),
    2: (training, "the training yard at dawn: the ninja cuts with a wooden sword, the old master watches"),
    3: (threat, "night at the forest's edge: a horned shadow with red eyes behind the pines, fire imps creeping out"),
    4: (charge, "by the fire in the village square the master hands the ninja the sacred scroll"),
    5: (departure, "sunrise: the ninja walks out through the village gate on the road to the hills, villagers wave"),
}


def document(number):
    d = SHOTS[number][0]()
    return svg_document(W, H, el("defs", "".join(d.defs)) + "".join(d.parts))
