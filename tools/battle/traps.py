"""The traps and orbs of the field: each rests on its first frame on its cell until it fires,
then plays once and rests on its last frame. A trap that stays (a wood block, caltrops, a water
seal) ends as it began; a spent one ends in a faint mark, since the game takes it away. The
game stands each on its cell's anchor (the canvas bottom centre) and makes orbs bob."""
import math

import fx
from fx import place, ramp, window
from svg import (Draw, circle, ellipse, fmt, g, path, poly, rect, BRONZE_DARK, CYAN, CYAN_LIGHT, INK, JADE,
                 JADE_DARK, JADE_LIGHT, ORANGE, ORANGE_LIGHT, PARCH, POISON, RED, RED_DARK, RED_LIGHT, SHADOW, SILVER,
                 SILVER_DARK, SKY, SKY_DARK, SMOKE_LIGHT, SPIRIT_LIGHT, VIOLET, VIOLET_DARK, VIOLET_LIGHT, WHITE, WOOD,
                 WOOD_DARK, WOOD_LIGHT, YELLOW)

FRAMES = 12
WIDTH, HEIGHT = 150, 150
FIRE = 3  # the frame on which a trap goes off
OUT = dict(stroke=INK, stroke_width=2, stroke_linejoin="round")


class Frame:
    def __init__(self, name, t):
        self.name, self.t = name, t
        self.d = Draw()
        self.cx, self.gy = WIDTH / 2, HEIGHT - 4
        self.k = t - FIRE  # frames since it went off

    def add(self, *markup):
        self.d.add(*markup)


def blast(f, x, y, colours, size=1.0):
    """An explosion going off at frame FIRE."""
    light, main, dark = colours
    k = f.k
    if 0 <= k <= 5:
        fade = 1 - k / 5.5
        f.add(fx.glow(f.d, x, y, (36 + 6 * k) * size, main, fade, core=WHITE))
        if k <= 2:
            f.add(fx.starburst(x, y, 12 * size, (34 - 4 * k) * size, 10, main, 1 - k * 0.25, k * 10, core=light))
        for i in range(8):
            a = math.radians(i * 45 + 10)
            dd = (12 + k * 10) * size
            f.add(fx.sparkle(x + math.cos(a) * dd, y + math.sin(a) * dd * 0.8, 4 * fade, WHITE, fade))
    if 1 <= k <= 8:
        for i in range(4):
            dx = (i - 1.5) * 16 * size
            f.add(fx.puff(x + dx * (1 + k * 0.1), y - k * 4 - i % 2 * 6, (8 + k * 2) * size, fx.mix(main, SMOKE_LIGHT, 0.55),
                          0.7 * (1 - k / 9)))


def scorch(f, opacity=0.5):
    return ellipse(f.cx, f.gy - 6, 26, 7, fill=INK, opacity=fmt(opacity))


def paper_tag(f, colour=RED):
    """Explosive tag: a paper strip pinned to the ground, its seal glowing before it blows."""
    k = f.k
    if k < 0:
        pulse = 0.3 + 0.5 * (f.t % 2)
        f.add(fx.oval_glow(f.d, f.cx, f.gy - 8, 34, 10, ORANGE_LIGHT, pulse * (f.t + 1) / FIRE))
        f.add(place(g(rect(-9, -24, 18, 30, 2, fill=PARCH, **OUT),
                      path("M-5,-18 L5,-18 M0,-22 L0,2 M-5,-8 L5,-4 M-4,0 L4,-10", stroke=colour, stroke_width=2.2,
                           stroke_linecap="round")), f.cx, f.gy - 8, 70, sx=1, scale=1))
    else:
        f.add(scorch(f, 0.45 * (1 - ramp(k, 4, 8))))
    blast(f, f.cx, f.gy - 30, (ORANGE_LIGHT, ORANGE, RED_DARK), 1.2)


def wood_block(f):
    """A wooden block that stands in the way: hit, it shakes and sheds splinters, then stands."""
    k = f.k
    shake = math.sin(f.t * 2.5) * 4 * window(k, -1, 0, 3)
    x = f.cx + shake
    f.add(ellipse(f.cx, f.gy - 3, 34, 7, fill=INK, opacity="0.3"))
    f.add(rect(x - 30, f.gy - 58, 60, 56, 8, fill=WOOD, **OUT),
          ellipse(x, f.gy - 58, 30, 9, fill=WOOD_LIGHT, **OUT),
          ellipse(x, f.gy - 58, 18, 5, fill="none", stroke=WOOD_DARK, stroke_width=1.5),
          ellipse(x, f.gy - 58, 8, 2.4, fill="none", stroke=WOOD_DARK, stroke_width=1.5),
          path(f"M{x - 20},{f.gy - 46} l2,34 M{x + 10},{f.gy - 44} l-2,36", stroke=WOOD_DARK, stroke_width=2),
          rect(x - 30, f.gy - 36, 60, 8, fill=RED_DARK, **OUT))
    if 0 <= k <= 5:
        for i in range(6):
            a = math.radians(-150 + i * 24)
            dd = 10 + k * 10
            f.add(place(rect(-5, -1.5, 10, 3, 1, fill=WOOD_LIGHT, stroke=INK, stroke_width=1),
                        x + math.cos(a) * dd, f.gy - 40 + math.sin(a) * dd + k * k * 1.5, k * 50 + i * 30,
                        opacity=1 - k / 6))
        f.add(fx.glow(f.d, x, f.gy - 36, 40 * (1 - k / 6), WHITE, 0.6 * (1 - k / 6)))


def caltrops(f):
    """Foot gougers: caltrops scattered on the ground; they jab up when stepped on."""
    k = f.k
    jab = window(k, -1, 0, 4)
    for i, (dx, dy) in enumerate(((-24, -6), (0, -12), (22, -4), (-8, 0), (14, -14))):
        x, y = f.cx + dx, f.gy + dy - 4
        h = 8 + 18 * jab
        f.add(poly([(x - 6, y), (x, y - h), (x + 6, y)], fill=SILVER, **OUT),
              poly([(x - 7, y + 2), (x - 14, y - 2), (x - 6, y - 3)], fill=SILVER_DARK, **OUT),
              poly([(x + 7, y + 2), (x + 14, y - 2), (x + 6, y - 3)], fill=SILVER_DARK, **OUT))
    if 0 <= k <= 4:
        for i in range(5):
            f.add(fx.sparkle(f.cx - 30 + i * 15, f.gy - 26 - (i % 2) * 10, 6 * (1 - k / 5), WHITE, 1 - k / 5, i * 30))


def water_seal(f):
    """Water kekkai: a seal circle on the ground; it throws up a pillar of water that falls back."""
    k = f.k
    f.add(fx.ring(f.cx, f.gy - 14, 40, 3, SKY, 0.9, ry=12),
          fx.ring(f.cx, f.gy - 14, 28, 2, CYAN_LIGHT, 0.8, ry=8))
    for i in range(6):
        a = math.radians(i * 60 + f.t * 8)
        f.add(place(fx.rune(i, 4, CYAN_LIGHT), f.cx + math.cos(a) * 34, f.gy - 14 + math.sin(a) * 10))
    rise = window(k, -1, 1, 6)
    if rise > 0:
        h = 110 * rise
        col = f.d.lin([(0, CYAN_LIGHT, 0.3), (0.4, SKY, 0.85), (1, SKY_DARK, 0.9)])
        f.add(path(f"M{fmt(f.cx - 22)},{fmt(f.gy - 14)} C{fmt(f.cx - 26)},{fmt(f.gy - h * 0.6)} {fmt(f.cx - 10)},{fmt(f.gy - h)} "
                   f"{fmt(f.cx)},{fmt(f.gy - h - 8)} C{fmt(f.cx + 10)},{fmt(f.gy - h)} {fmt(f.cx + 26)},{fmt(f.gy - h * 0.6)} "
                   f"{fmt(f.cx + 22)},{fmt(f.gy - 14)} Z", fill=col, stroke=SKY_DARK, stroke_width=1.5))
        for i in range(6):
            a = math.radians(-160 + i * 28)
            dd = 20 + rise * 30
            f.add(place(fx.droplet(5, SKY), f.cx + math.cos(a) * dd, f.gy - h * 0.8 + math.sin(a) * dd * 0.5, 0))


def roots(f):
    """Root trap: a knot of roots in the ground that lashes up and sinks away."""
    k = f.k
    grow = window(k, -1, 1, 6)
    f.add(ellipse(f.cx, f.gy - 6, 28, 8, fill=WOOD_DARK, opacity=fmt(0.8 * (1 - ramp(k, 5, 8)))))
    for i in range(4):
        side = -1 if i % 2 else 1
        base = f.cx + side * (6 + i * 5)
        top = f.gy - 10 - 90 * grow * (0.6 + 0.15 * i)
        d = (f"M{fmt(base)},{fmt(f.gy - 6)} C{fmt(base + side * 16)},{fmt(f.gy - 30 * grow - 8)} "
             f"{fmt(f.cx - side * 20)},{fmt((f.gy + top) / 2)} {fmt(f.cx + side * 6)},{fmt(top)}")
        f.add(path(d, fill="none", stroke=INK, stroke_width=8, stroke_linecap="round"),
              path(d, fill="none", stroke=BRONZE_DARK, stroke_width=5, stroke_linecap="round"))
        if grow > 0.3:
            f.add(place(fx.leaf(10, JADE, JADE_LIGHT), f.cx + side * 6, top, -60 * side, opacity=grow))


def gas(f, colours, vessel):
    """A pot of poison (or a pile of slugs) that bursts into a cloud."""
    light, main, dark = colours
    k = f.k
    if k < 1:
        f.add(vessel(f))
    if k >= 0:
        cloud = window(k, 0, 2, 8)
        for i in range(6):
            a = math.radians(i * 60 + k * 10)
            dd = 10 + k * 6
            f.add(fx.puff(f.cx + math.cos(a) * dd, f.gy - 34 + math.sin(a) * dd * 0.5 - k * 2, 14 + k * 2, main,
                          0.8 * cloud, shade=dark))
        f.add(fx.glow(f.d, f.cx, f.gy - 34, 40, light, 0.5 * cloud))


def gourd(f):
    return g(ellipse(f.cx, f.gy - 12, 16, 13, fill=VIOLET_DARK, **OUT), ellipse(f.cx, f.gy - 30, 10, 9, fill=VIOLET_DARK, **OUT),
             rect(f.cx - 4, f.gy - 44, 8, 8, 2, fill=WOOD, **OUT), path(f"M{f.cx - 8},{f.gy - 14} q4,-6 10,-4",
                                                                          fill="none", stroke=POISON, stroke_width=2))


def slugs(f):
    parts = []
    for dx, dy, s in ((-16, -4, 1.0), (10, -2, 0.9), (-2, -14, 0.8)):
        x, y = f.cx + dx, f.gy + dy - 6
        parts += [ellipse(x, y, 14 * s, 6 * s, fill="#c8a05a", **OUT), circle(x + 12 * s, y - 4 * s, 5 * s, fill="#c8a05a", **OUT),
                  path(f"M{fmt(x + 13 * s)},{fmt(y - 8 * s)} l2,-6 m2,6 l4,-5", stroke=INK, stroke_width=1.5)]
    return g(*parts)


def stone_toad(f):
    """A stone toad that leaps up and lands hard."""
    k = f.k
    jump = window(k, -1, 0, 2)
    land = k >= 2
    y = f.gy - 70 * jump
    if k < 6:
        f.add(place(fx.toad(30, SILVER_DARK, SILVER), f.cx, y, opacity=1 - ramp(k, 4, 6)))
    if land and k <= 7:
        kk = k - 2
        f.add(fx.ring(f.cx, f.gy - 10, 30 + kk * 10, max(0.6, 5 - kk), WHITE, 1 - kk / 5.5, ry=(30 + kk * 10) * 0.3))
        for i in range(4):
            f.add(fx.puff(f.cx - 30 + i * 20, f.gy - 12 - kk * 2, 8 + kk * 2, SMOKE_LIGHT, 0.7 * (1 - kk / 6)))


def coiled_snake(f):
    """A snake coiled in the grass that rears and strikes."""
    k = f.k
    strike = window(k, -1, 0, 4)
    f.add(ellipse(f.cx, f.gy - 8, 22, 8, fill=JADE_DARK, **OUT), ellipse(f.cx, f.gy - 14, 16, 6, fill=JADE, **OUT))
    hx, hy = f.cx + 6 + 30 * strike, f.gy - 20 - 40 * strike
    neck = f"M{f.cx},{f.gy - 14} Q{fmt(f.cx - 6)},{fmt(hy + 10)} {fmt(hx)},{fmt(hy)}"
    if k < 6:
        f.add(path(neck, fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"),
              path(neck, fill="none", stroke=JADE, stroke_width=6, stroke_linecap="round"),
              ellipse(hx + 4, hy, 9, 6, fill=JADE, **OUT), circle(hx + 6, hy - 2, 1.6, fill=YELLOW))
    if 0 <= k <= 3:
        f.add(fx.sparkle(hx + 16, hy, 10 * (1 - k / 4), WHITE, 1 - k / 4))


def orb(f, colours, emblem=None, terror=False):
    """An orb floating over its cell; when taken it flares and bursts into sparks."""
    light, main, dark = colours
    k = f.k
    y = f.gy - 40
    if k < 1:
        if terror:
            f.add(fx.glow(f.d, f.cx, y, 34, dark, 0.8))
        f.add(fx.glow(f.d, f.cx, y, 30 + 6 * (f.t % 2), main, 0.6))
        body = f.d.rad([(0, light), (0.6, main), (1, dark)], cx=0.38, cy=0.32, r=0.75)
        f.add(circle(f.cx, y, 18, fill=body if not terror else SHADOW, **OUT))
        if terror:
            f.add(fx.place(fx.skull(10, main), f.cx, y + 1),
                  circle(f.cx - 4, y, 1.8, fill=RED_LIGHT), circle(f.cx + 4, y, 1.8, fill=RED_LIGHT))
        elif emblem:
            f.add(emblem(f.cx, y))
        f.add(path(f"M{f.cx - 10},{y - 6} Q{f.cx - 6},{y - 13} {f.cx + 2},{y - 14}", fill="none", stroke=WHITE,
                   stroke_width=2.5, stroke_linecap="round", opacity="0.8"))
    if k >= 0:
        kk = k
        if kk <= 5:
            f.add(fx.glow(f.d, f.cx, y, 40 + kk * 4, main, 1 - kk / 5.5, core=WHITE),
                  fx.ring(f.cx, y, 14 + kk * 8, max(0.6, 5 - kk), light, 1 - kk / 5.5))
        for i in range(8):
            a = math.radians(i * 45 + 20)
            dd = 10 + kk * 9
            py = y + math.sin(a) * dd - kk * 4
            if kk <= 7:
                f.add(fx.sparkle(f.cx + math.cos(a) * dd, py, 6 * (1 - kk / 8), light, 1 - kk / 8, kk * 20))


def glyph_plus(x, y):
    return fx.place(fx.plus(8, WHITE), x, y)


def glyph_drop(x, y):
    return fx.place(fx.droplet(9, WHITE), x, y + 1)


def glyph_star(x, y):
    return fx.place(fx.shuriken(10, WHITE, SKY_DARK), x, y, 15)


def glyph_blade(x, y):
    return fx.place(g(path("M-10,6 L6,-8 L10,-10 L8,-6 L-6,10 Z", fill=WHITE, stroke=INK, stroke_width=1.2)), x, y)


def glyph_fist(x, y):
    return fx.place(fx.fist(6, WHITE), x + 2, y)


def glyph_eye(x, y):
    return g(path(f"M{x - 10},{y} Q{x},{y - 8} {x + 10},{y} Q{x},{y + 8} {x - 10},{y} Z", fill=WHITE, stroke=INK,
                  stroke_width=1.2), circle(x, y, 3.5, fill=VIOLET_DARK))


NINJUTSU = (SPIRIT_LIGHT, SKY, SKY_DARK)
WUJU = (JADE_LIGHT, JADE, JADE_DARK)
BAKUDA = (RED_LIGHT, RED, RED_DARK)
KIDO = (VIOLET_LIGHT, VIOLET, VIOLET_DARK)

# Animation name -> (drawing, description).
TRAPS = {
    "trapseffect1": (lambda f: paper_tag(f), "explosive tag on the ground; it blows up in fire and smoke"),
    "trapseffect2": (wood_block, "a wooden block; hit, it shakes and sheds splinters, and stays"),
    "trapseffect3": (caltrops, "caltrops on the ground that jab up; they stay"),
    "trapseffect4": (water_seal, "a water seal circle that throws up a pillar of water; it stays"),
    "trapseffect5": (roots, "a knot of roots that lashes up and sinks away"),
    "trapseffect6": (lambda f: gas(f, (VIOLET_LIGHT, POISON, VIOLET_DARK), gourd), "a poison gourd that bursts into a cloud"),
    "trapseffect7": (stone_toad, "a stone toad that leaps and lands with a shock ring"),
    "trapseffect8": (coiled_snake, "a coiled snake that rears and strikes"),
    "trapseffect9": (lambda f: gas(f, (PARCH, "#c8a05a", BRONZE_DARK), slugs), "a pile of slugs that bursts into slime"),
    "trapseffect10": (lambda f: orb(f, (JADE_LIGHT, JADE, JADE_DARK), glyph_plus), "heal orb: green with a white cross"),
    "trapseffect11": (lambda f: orb(f, (CYAN_LIGHT, CYAN, SKY_DARK), glyph_drop), "refresh orb: cyan with a drop"),
    "trapseffect12": (lambda f: orb(f, NINJUTSU, glyph_star), "ninjutsu orb: blue with a shuriken"),
    "trapseffect13": (lambda f: orb(f, WUJU, glyph_blade), "wuju orb: green with a blade"),
    "trapseffect14": (lambda f: orb(f, BAKUDA, glyph_fist), "bakuda orb: red with a fist"),
    "trapseffect15": (lambda f: orb(f, KIDO, glyph_eye), "kido orb: violet with an eye"),
    "trapseffect17": (lambda f: orb(f, NINJUTSU, terror=True), "ninjutsu terror: a dark orb with a blue skull"),
    "trapseffect18": (lambda f: orb(f, WUJU, terror=True), "wuju terror: a dark orb with a green skull"),
    "trapseffect19": (lambda f: orb(f, BAKUDA, terror=True), "bakuda terror: a dark orb with a red skull"),
    "trapseffect20": (lambda f: orb(f, KIDO, terror=True), "kido terror: a dark orb with a violet skull"),
}


def frames(name):
    out = []
    for t in range(FRAMES):
        f = Frame(name, t)
        TRAPS[name][0](f)
        out.append(f.d.sprite(f"{name}_{t:02d}", WIDTH, HEIGHT))
    return out

