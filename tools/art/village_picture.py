"""The village hub at dusk, drawn at stage size behind the village's signs: the shrine on its hill,
the tama workshop with its kiln, the gate to the forest, the player's house, the teahouse, the
crier's board, the square with its post box, lantern strings and market stalls, the training
ground, and the shop whose veranda holds the two free chests. Every place stands where its sign
hangs (village_layout.py); the ground behind the chests' countdowns is dark wood, so their white
text reads."""
import random

from svg import (smooth, Draw, circle, ellipse, fmt, g, line, path, poly, rect, GOLD, GOLD_DARK, GOLD_LIGHT, INK,
                 JADE_DARK, PARCH, PARCH_DARK, RED, RED_DARK, WOOD, WOOD_DARK, WOOD_LIGHT, EVENING_SKY_TOP,
                 EVENING_SKY, EVENING_SKY_ROSE, EVENING_SKY_GLOW, EVENING_HILL_FAR, EVENING_HILL, EVENING_FOREST,
                 EVENING_FOREST_DARK, PLASTER, PLASTER_SHADE, ROOF_TILE, ROOF_TILE_LIGHT, ROOF_TILE_DARK, EARTH,
                 EARTH_LIGHT, EARTH_DARK, SAND, SAND_DARK, STONE, STONE_DARK, PAPER_LIT, LANTERN_GLOW, MOON_LIGHT,
                 STRAW, STRAW_DARK)
from village_layout import CHESTS, CHEST_H, CHEST_W, sign

W, H = 960, 640
OUT = dict(stroke=INK, stroke_width=2, stroke_linejoin="round")
THIN = dict(stroke=INK, stroke_width=1.4, stroke_linejoin="round")


def glow(d, cx, cy, r, colour=LANTERN_GLOW, opacity=0.5):
    return circle(cx, cy, r, fill=d.rad([(0, colour, opacity), (1, colour, 0)]))


def ridge(points, fill, bottom=H):
    return path(f"{smooth(points)} L{points[-1][0]},{bottom} L{points[0][0]},{bottom} Z", fill=fill)


# ---------------------------------------------------------------- building parts


def roof(d, x, y, w, h, lift=10, colour=ROOF_TILE):
    """A tiled roof whose eave line runs along y from x to x + w, swept up at both ends, rising h to
    its ridge."""
    tiles = d.lin([(0, ROOF_TILE_LIGHT), (0.5, colour), (1, ROOF_TILE_DARK)])
    inset = w * 0.16
    body = (f"M{fmt(x - lift)},{fmt(y - lift)} Q{fmt(x + w * 0.12)},{fmt(y + 3)} {fmt(x + w * 0.3)},{fmt(y + 2)} "
            f"L{fmt(x + w * 0.7)},{fmt(y + 2)} Q{fmt(x + w * 0.88)},{fmt(y + 3)} {fmt(x + w + lift)},{fmt(y - lift)} "
            f"L{fmt(x + w - inset)},{fmt(y - h)} L{fmt(x + inset)},{fmt(y - h)} Z")
    parts = [path(body, fill=tiles, **OUT)]
    # Rows of tiles run down the slope.
    count = max(3, int(w / 14))
    for i in range(1, count):
        t = i / count
        top = x + inset + (w - 2 * inset) * t
        bottom = x + w * t
        parts.append(line(top, y - h + 2, bottom, y - 1, stroke=ROOF_TILE_DARK, stroke_width=1.2, stroke_opacity=0.7))
    parts.append(rect(x + inset - 6, y - h - 5, w - 2 * inset + 12, 7, 3, fill=ROOF_TILE_DARK, **THIN))
    parts.append(path(f"M{fmt(x - lift + 4)},{fmt(y - lift + 1)} Q{fmt(x + w * 0.12)},{fmt(y + 1)} {fmt(x + w * 0.3)},"
                      f"{fmt(y)} L{fmt(x + w * 0.7)},{fmt(y)}", fill="none", stroke=ROOF_TILE_LIGHT, stroke_width=1.5,
                      stroke_opacity=0.6))
    return g(*parts)


def wall(d, x, y, w, h, beams=True):
    plaster = d.lin([(0, PLASTER), (1, PLASTER_SHADE)])
    parts = [rect(x, y, w, h, fill=plaster, **OUT)]
    if beams:
        parts += [rect(x, y, 6, h, fill=WOOD_DARK, **THIN), rect(x + w - 6, y, 6, h, fill=WOOD_DARK, **THIN),
                  rect(x, y + h * 0.55, w, 5, fill=WOOD_DARK, **THIN)]
    # The eave's shadow on the top of the wall.
    parts.append(rect(x + 1, y + 1, w - 2, 10, fill="#000000", fill_opacity=0.22))
    return g(*parts)


def shoji(d, x, y, w, h, lit=True):
    """A paper window, lit from inside."""
    parts = []
    if lit:
        parts.append(glow(d, x + w / 2, y + h / 2, max(w, h) * 0.9, LANTERN_GLOW, 0.35))
    parts.append(rect(x, y, w, h, fill=PAPER_LIT if lit else PARCH_DARK, **THIN))
    for k in range(1, 3):
        parts.append(line(x + w * k / 3, y, x + w * k / 3, y + h, stroke=WOOD_DARK, stroke_width=1.2))
    parts.append(line(x, y + h / 2, x + w, y + h / 2, stroke=WOOD_DARK, stroke_width=1.2))
    return g(*parts)


def door(d, x, y, w, h):
    inside = d.lin([(0, "#ffcf7a"), (1, "#c2702e")])
    return g(rect(x, y, w, h, fill=inside, **THIN),
             rect(x + w / 2 - 1, y, 2, h, fill=WOOD_DARK),
             line(x, y + h * 0.3, x + w, y + h * 0.3, stroke=WOOD_DARK, stroke_width=1.2))


def lantern(d, cx, top, r=9, colour=RED, cord=6):
    """A round paper lantern hanging from top."""
    cy = top + cord + r
    face = d.rad([(0, "#ffe3a0"), (0.5, colour), (1, RED_DARK)], cx=0.45, cy=0.4, r=0.7)
    return g(glow(d, cx, cy, r * 3, LANTERN_GLOW, 0.45),
             line(cx, top, cx, top + cord, stroke=INK, stroke_width=1.2),
             ellipse(cx, cy, r * 0.85, r, fill=face, **THIN),
             rect(cx - r * 0.5, cy - r - 2, r, 3, fill=INK), rect(cx - r * 0.5, cy + r - 1, r, 3, fill=INK),
             line(cx - r * 0.5, cy, cx + r * 0.5, cy, stroke=RED_DARK, stroke_width=1, stroke_opacity=0.6))


def lantern_post(d, x, ground, height=70):
    """A stone lantern post of the square."""
    top = ground - height
    stone = d.lin([(0, STONE), (1, STONE_DARK)], x1=0, y1=0, x2=1, y2=0)
    return g(glow(d, x, top + 16, 40, LANTERN_GLOW, 0.55),
             rect(x - 10, ground - 6, 20, 6, 2, fill=stone, **THIN),
             rect(x - 4, top + 28, 8, height - 34, fill=stone, **THIN),
             rect(x - 12, top + 24, 24, 6, 2, fill=stone, **THIN),
             rect(x - 8, top + 8, 16, 16, fill=PAPER_LIT, **THIN),
             poly([(x - 15, top + 9), (x, top - 2), (x + 15, top + 9)], fill=stone, **THIN))


def pine(d, x, ground, height, colour=EVENING_FOREST, dark=EVENING_FOREST_DARK):
    """A tall pine of the forest: a trunk and stacked tiers of needles."""
    parts = [rect(x - 3, ground - height * 0.3, 6, height * 0.3, fill=WOOD_DARK)]
    tiers = 4
    for k in range(tiers):
        base = ground - height * 0.22 - k * height * 0.19
        half = height * (0.3 - k * 0.055)
        tip = base - height * 0.3
        parts.append(poly([(x - half, base), (x, tip), (x + half, base)], fill=dark if k % 2 else colour))
        parts.append(poly([(x, tip), (x + half, base), (x + half * 0.35, base)], fill="#000000", fill_opacity=0.18))
    return g(*parts)


def fence(x1, x2, y, height=22, step=18):
    parts = [rect(x1, y - height * 0.7, x2 - x1, 4, fill=WOOD, **THIN), rect(x1, y - height * 0.3, x2 - x1, 4,
                                                                             fill=WOOD, **THIN)]
    x = x1
    while x <= x2:
        parts.append(rect(x - 2.5, y - height, 5, height, 1, fill=WOOD_LIGHT, **THIN))
        x += step
    return g(*parts)


# ---------------------------------------------------------------- the places


def sky(d):
    parts = [rect(0, 0, W, 330, fill=d.lin([(0, EVENING_SKY_TOP), (0.45, EVENING_SKY), (0.78, EVENING_SKY_ROSE),
                                             (1, EVENING_SKY_GLOW)]))]
    rng = random.Random(7)
    for _ in range(70):
        x, y = rng.uniform(0, W), 40 + 150 * rng.random() ** 1.6
        parts.append(circle(x, y, rng.uniform(0.6, 1.4), fill=PARCH, opacity=fmt(0.9 - y / 260)))
    # The moon over the teahouse, between the shrine and the workshop.
    cx, cy = 688, 126
    parts += [glow(d, cx, cy, 110, MOON_LIGHT, 0.35), circle(cx, cy, 30, fill=MOON_LIGHT),
              circle(cx + 9, cy - 6, 6, fill=EVENING_SKY_ROSE, opacity=0.18),
              circle(cx - 10, cy + 9, 4, fill=EVENING_SKY_ROSE, opacity=0.18),
              ellipse(cx - 20, cy + 24, 58, 6, fill=EVENING_SKY_ROSE, opacity=0.55)]
    return g(*parts)


def hills(d):
    far = ridge([(0, 232), (90, 200), (180, 214), (270, 186), (360, 206), (470, 168), (580, 204), (690, 192),
                 (800, 216), (900, 190), (960, 206)], EVENING_HILL_FAR)
    near = ridge([(0, 292), (140, 276), (300, 262), (390, 232), (480, 196), (570, 230), (660, 262), (820, 272),
                  (960, 284)], EVENING_HILL)
    rim = path(smooth([(300, 262), (390, 232), (480, 196), (570, 230), (660, 262)]), fill="none",
               stroke=EVENING_SKY_GLOW, stroke_width=2, stroke_opacity=0.4)
    return g(far, near, rim)


def shrine(d):
    s = sign("btnGuardian")
    cx = s.x + s.w / 2
    parts = []
    # Stone steps down the hill to the square.
    for k in range(9):
        y = 212 + k * 11
        half = 20 + k * 2.2
        parts.append(rect(cx - half, y, half * 2, 8, 1.5, fill=STONE if k % 2 else STONE_DARK, **THIN))
    # The hall: pillars, a lit front and a two-tiered roof.
    parts.append(rect(cx - 66, 186, 132, 28, fill=WOOD_DARK, **OUT))
    parts.append(shoji(d, cx - 56, 190, 112, 20))
    for px in (cx - 66, cx - 24, cx + 18, cx + 60):
        parts.append(rect(px, 182, 6, 32, fill=RED_DARK, **THIN))
    parts.append(rect(cx - 74, 178, 148, 8, fill=RED_DARK, **THIN))
    parts.append(roof(d, cx - 84, 180, 168, 40, lift=14))
    parts.append(roof(d, cx - 54, 140, 108, 26, lift=10))
    parts.append(poly([(cx - 8, 114), (cx, 100), (cx + 8, 114)], fill=GOLD, **THIN))
    # The shrine's torii at the foot of the steps, and two lanterns.
    top = 258
    for px in (cx - 50, cx + 44):
        parts.append(rect(px, top + 10, 8, 44, fill=RED, **THIN))
    parts.append(path(f"M{fmt(cx - 66)},{fmt(top)} Q{fmt(cx)},{fmt(top + 8)} {fmt(cx + 66)},{fmt(top)} "
                      f"L{fmt(cx + 62)},{fmt(top + 9)} Q{fmt(cx)},{fmt(top + 15)} {fmt(cx - 62)},{fmt(top + 9)} Z",
                      fill=RED, **THIN))
    parts.append(rect(cx - 56, top + 18, 112, 6, fill=RED, **THIN))
    return g(*parts)


def workshop(d):
    s = sign("btnTama")
    x = s.x - 30
    parts = [wall(d, x, 142, 196, 108)]
    # The kiln at its side, fire showing at its mouth, and its chimney.
    kiln = d.lin([(0, "#b8815a"), (1, "#6e4630")])
    parts += [rect(x + 150, 60, 22, 84, fill=STONE_DARK, **OUT),
              glow(d, x + 161, 62, 26, "#ff8a40", 0.6),
              path(f"M{x + 116},250 L{x + 116},212 Q{x + 116},186 {x + 146},186 Q{x + 176},186 {x + 176},212 "
                   f"L{x + 176},250 Z", fill=kiln, **OUT),
              glow(d, x + 146, 232, 34, "#ff7a30", 0.75),
              path(f"M{x + 132},250 L{x + 132},226 Q{x + 146},212 {x + 160},226 L{x + 160},250 Z", fill="#ffb347",
                   **THIN)]
    parts += [shoji(d, x + 16, 202, 44, 30), door(d, x + 70, 200, 36, 50)]
    parts.append(roof(d, x - 4, 146, 204, 34, lift=12))
    return g(*parts)


def forest_and_gate(d):
    parts = []
    rng = random.Random(3)
    # A dark wood behind the gate, the path running into it.
    for x, ground, height in ((8, 330, 200), (70, 300, 230), (140, 320, 190), (210, 300, 170), (30, 420, 230),
                              (190, 410, 200), (110, 260, 160)):
        parts.append(pine(d, x + rng.uniform(-4, 4), ground, height))
    parts.append(path("M70,460 Q100,400 96,330 L128,330 Q138,400 176,460 Z", fill=EARTH_DARK, opacity=0.85))
    # The gate: two posts, a capped top beam and a tie beam; the quest board hangs from the beam.
    s = sign("btnQuest")
    left, right = s.x - 6, s.x + s.w + 6
    wood = d.lin([(0, WOOD_LIGHT), (1, WOOD_DARK)], x1=0, y1=0, x2=1, y2=0)
    for px in (left, right - 14):
        parts.append(rect(px, 196, 14, 268, fill=wood, **OUT))
    parts.append(path(f"M{left - 22},{194} Q{(left + right) / 2},{204} {right + 22},{194} L{right + 18},{208} "
                      f"Q{(left + right) / 2},{216} {left - 18},{208} Z", fill=WOOD_DARK, **OUT))
    parts.append(rect(left - 10, 212, right - left + 20, 9, fill=WOOD, **OUT))
    parts += [line(s.x + 16, 221, s.x + 16, s.y + 2, stroke=INK, stroke_width=2),
              line(s.x + s.w - 16, 221, s.x + s.w - 16, s.y + 2, stroke=INK, stroke_width=2)]
    parts.append(lantern(d, left + 7, 221, 8, cord=44))
    parts.append(lantern(d, right - 7, 221, 8, cord=44))
    return g(*parts)


def house(d):
    s = sign("btnProfile")
    x, w = s.x - 18, s.w + 36
    parts = [wall(d, x, 240, w, 120)]
    parts += [shoji(d, x + 14, 320, 28, 26), shoji(d, x + w - 42, 320, 28, 26),
              door(d, x + w / 2 - 20, 314, 40, 46)]
    parts.append(roof(d, x - 6, 244, w + 12, 44, lift=14))
    # A little garden: a maple in autumn red at the corner.
    parts += [rect(x + w + 6, 300, 6, 62, fill=WOOD_DARK),
              circle(x + w + 10, 296, 24, fill=RED_DARK, **THIN), circle(x + w + 2, 286, 14, fill=RED, opacity=0.85),
              circle(x + w + 22, 300, 12, fill=RED, opacity=0.8)]
    return g(*parts)


def teahouse(d):
    s = sign("btnSocial")
    x, w = s.x - 14, s.w + 28
    parts = [wall(d, x, 226, w, 126)]
    parts += [shoji(d, x + 12, 306, 40, 30), shoji(d, x + w - 52, 306, 40, 30),
              door(d, x + w / 2 - 22, 304, 44, 48)]
    parts.append(roof(d, x - 8, 230, w + 16, 46, lift=14, colour="#5b6a8a"))
    for lx in (x + 6, x + w - 6):
        parts.append(lantern(d, lx, 232, 9, cord=8))
    return g(*parts)


def festival_pole(d):
    """The pole of the festival banner: it stands by the square whether the banner shows or not."""
    s = sign("btnEvent")
    cx = s.x + s.w / 2
    return g(rect(cx - 4, s.y - 14, 8, 370 - s.y + 14, fill=WOOD_DARK, **THIN),
             circle(cx, s.y - 16, 6, fill=GOLD, **THIN))


def crier_board(d):
    s = sign("btnNews")
    parts = [rect(s.x + 14, s.y + 20, 8, 96, fill=WOOD_DARK, **THIN),
             rect(s.x + s.w - 22, s.y + 20, 8, 96, fill=WOOD_DARK, **THIN)]
    # A small bell hangs from its roof, which shelters the board.
    parts.append(roof(d, s.x - 4, s.y + 6, s.w + 8, 18, lift=8))
    parts.append(path(f"M{s.x + s.w / 2 - 7},{s.y + 74} Q{s.x + s.w / 2},{s.y + 64} {s.x + s.w / 2 + 7},{s.y + 74} "
                      f"L{s.x + s.w / 2 + 9},{s.y + 86} L{s.x + s.w / 2 - 9},{s.y + 86} Z", fill=GOLD, **THIN))
    return g(*parts)


def right_quarter(d):
    """Houses behind the crier's board and the market."""
    parts = []
    for x, y, w, h in ((858, 300, 110, 70), (700, 296, 90, 60)):
        parts.append(wall(d, x, y, w, h))
        parts.append(shoji(d, x + 14, y + 24, 26, 22))
        parts.append(roof(d, x - 4, y + 4, w + 8, 26, lift=10))
    return g(*parts)


def square(d):
    """The ground of the village: packed earth under the lanterns, stone paths, a lantern string."""
    earth = d.lin([(0, EARTH), (1, EARTH_DARK)])
    parts = [path(smooth([(0, 350), (200, 356), (420, 362), (640, 358), (820, 352), (960, 356)])
                  + f" L{W},{H} L0,{H} Z", fill=earth)]
    # Warm light pooled under the lanterns.
    for cx, cy, r in ((480, 420, 220), (300, 400, 140), (720, 410, 160)):
        parts.append(ellipse(cx, cy, r, r * 0.35, fill=d.rad([(0, EARTH_LIGHT, 0.7), (1, EARTH_LIGHT, 0)])))
    # A stone path from the shrine's steps down to the shop.
    rng = random.Random(9)
    y = 366
    while y < 500:
        t = (y - 366) / 134
        cx = 481 - 10 * t
        for k in (-1, 1):
            sx = cx + k * (14 + rng.uniform(-3, 3))
            parts.append(ellipse(sx, y, 12 + t * 5, 4 + t * 2, fill=STONE, stroke=INK, stroke_width=1, opacity=0.9))
        y += 14 + t * 6
    for x in (320, 640):
        parts.append(lantern_post(d, x, 372, 66))
    return g(*parts)


def lantern_string(d, x1, y1, x2, y2, sag, count, colours=(RED, "#f0a030")):
    def at(t):
        return x1 + (x2 - x1) * t, y1 + (y2 - y1) * t + sag * 4 * t * (1 - t)
    cord = "M" + " L".join(f"{fmt(px)},{fmt(py)}" for px, py in (at(i / 24) for i in range(25)))
    parts = [path(cord, fill="none", stroke=INK, stroke_width=1.4)]
    for i in range(count):
        lx, ly = at((i + 1) / (count + 1))
        parts.append(lantern(d, lx, ly, 6, colours[i % len(colours)], cord=2))
    return g(*parts)


def task_board(d):
    s = sign("btnTask")
    return g(rect(s.x + 12, s.y + 30, 8, 84, fill=WOOD_DARK, **THIN),
             rect(s.x + s.w - 20, s.y + 30, 8, 84, fill=WOOD_DARK, **THIN),
             roof(d, s.x - 2, s.y + 4, s.w + 4, 14, lift=6))


def post_box(d):
    s = sign("btnMail")
    cx = s.x + s.w / 2
    box = d.lin([(0, "#e0553c"), (1, RED_DARK)], x1=0, y1=0, x2=1, y2=0)
    return g(rect(cx - 4, s.y + 56, 8, 24, fill=WOOD_DARK),
             rect(cx - 26, s.y + 70, 52, 56, 6, fill=box, **OUT),
             rect(cx - 16, s.y + 82, 32, 5, 2, fill=INK),
             path(f"M{cx - 30},{s.y + 74} Q{cx},{s.y + 58} {cx + 30},{s.y + 74} Z", fill=RED_DARK, **OUT))


def market(d):
    s = sign("btnMarket")
    x, w = s.x - 20, s.w + 40
    parts = []
    # Two stalls: a counter with goods under a striped awning, the sign hung from the awning.
    counter = d.lin([(0, WOOD_LIGHT), (1, WOOD_DARK)])
    parts.append(rect(x, s.y + 62, w, 58, 3, fill=counter, **OUT))
    parts.append(rect(x + 4, s.y + 66, w - 8, 6, fill="#000000", fill_opacity=0.25))
    rng = random.Random(4)
    for k in range(7):
        gx = x + 16 + k * (w - 32) / 6
        kind = k % 3
        if kind == 0:
            parts.append(circle(gx, s.y + 58, 8, fill="#f08a2a", **THIN))
        elif kind == 1:
            parts.append(path(f"M{gx - 9},{s.y + 62} Q{gx - 10},{s.y + 44} {gx},{s.y + 44} "
                              f"Q{gx + 10},{s.y + 44} {gx + 9},{s.y + 62} Z", fill=JADE_DARK, **THIN))
        else:
            parts.append(rect(gx - 8, s.y + 48, 16, 14, 3, fill=PARCH_DARK, **THIN))
        parts.append(circle(gx + rng.uniform(-2, 2), s.y + 90, 6, fill="#c84a30", opacity=0.9))
    for px in (x + 2, x + w - 10):
        parts.append(rect(px, s.y - 16, 8, 80, fill=WOOD_DARK, **THIN))
    stripes = []
    n = 8
    for k in range(n):
        sx = x - 10 + k * (w + 20) / n
        stripes.append(rect(sx, s.y - 30, (w + 20) / n, 22, fill=RED if k % 2 == 0 else PARCH))
    parts.append(g(*stripes))
    scallops = "".join(
        f"Q{fmt(x - 10 + (k + 0.5) * (w + 20) / n)},{fmt(s.y + 2)} {fmt(x - 10 + (k + 1) * (w + 20) / n)},{fmt(s.y - 8)} "
        for k in range(n))
    parts.append(path(f"M{x - 10},{s.y - 8} {scallops} L{x + w + 10},{s.y - 30} L{x - 10},{s.y - 30} Z",
                      fill=RED, opacity=0.9, **THIN))
    return g(*parts)


def training_ground(d):
    """A sand yard with a low fence, straw dummies and a rack of practice weapons."""
    sand = d.lin([(0, SAND), (1, SAND_DARK)])
    parts = [path("M0,452 Q160,440 340,458 L360,640 L0,640 Z", fill=sand, **OUT)]
    for cx, base in ((250, 560), (316, 612), (204, 624)):
        parts += [rect(cx - 3, base - 64, 6, 66, fill=WOOD_DARK, **THIN),
                  rect(cx - 20, base - 50, 40, 7, 3, fill=WOOD, **THIN),
                  ellipse(cx, base - 34, 12, 20, fill=STRAW, **THIN),
                  line(cx - 9, base - 40, cx + 9, base - 40, stroke=STRAW_DARK, stroke_width=2),
                  line(cx - 10, base - 28, cx + 10, base - 28, stroke=STRAW_DARK, stroke_width=2),
                  circle(cx, base - 62, 9, fill=STRAW, **THIN),
                  rect(cx - 10, base - 66, 20, 4, fill=RED, **THIN)]
    # The weapon rack and its wooden swords.
    parts.append(rect(20, 574, 110, 8, fill=WOOD, **THIN))
    parts.append(rect(20, 604, 110, 8, fill=WOOD, **THIN))
    for k in range(5):
        x = 34 + k * 20
        parts.append(path(f"M{x},{566} L{x + 3},{560} L{x + 6},{566} L{x + 6},{628} L{x},{628} Z", fill=WOOD_LIGHT,
                          **THIN))
    parts.append(fence(0, 340, 468, 22, 20))
    return g(*parts)


def shop(d):
    """The shop at the bottom: a long front whose doorway takes the shop's curtain sign and whose
    veranda, dark wood under a deep eave, holds the free chests."""
    s = sign("btnPayment")
    x0 = s.x - 24
    x1 = CHESTS[-1][0] + CHEST_W + 16
    parts = []
    dark = d.lin([(0, "#3a2314"), (1, "#24150c")])
    parts.append(rect(x0, 470, x1 - x0, 170, fill=dark, **OUT))
    # Lattice on the front between doorway and veranda, and a lit window above the chests.
    parts.append(rect(s.x + s.w + 6, 478, 16, 162, fill=WOOD, **THIN))
    for k in range(4):
        parts.append(line(x0 + 6, 486 + k * 8, x1 - 6, 486 + k * 8, stroke=WOOD, stroke_width=1, stroke_opacity=0.35))
    # The doorway behind the curtain: warm light inside.
    parts.append(rect(s.x + 6, 486, s.w - 12, 154, fill=d.lin([(0, "#ffcf7a"), (1, "#b5602a")]), **THIN))
    # The veranda's floor in front of the chests.
    for k in range(4):
        y = 600 + k * 12
        parts.append(rect(CHESTS[0][0] - 14, y, x1 - CHESTS[0][0] + 6, 12, fill=WOOD if k % 2 else WOOD_LIGHT, **THIN))
    parts.append(roof(d, x0 - 12, 478, x1 - x0 + 24, 22, lift=14))
    parts.append(lantern(d, x0 + 4, 480, 9, cord=10))
    parts.append(lantern(d, x1 - 4, 480, 9, cord=10))
    return g(*parts)


def corner(d):
    """The bottom-right corner: a bench under a pine, where the two hidden signs would stand."""
    parts = [pine(d, 930, 640, 220, "#3d5a3a", "#2c4229")]
    parts += [rect(846, 610, 100, 8, 2, fill=WOOD_LIGHT, **THIN), rect(852, 618, 6, 22, fill=WOOD_DARK),
              rect(934, 618, 6, 22, fill=WOOD_DARK)]
    return g(*parts)


def picture():
    d = Draw()
    d.add(sky(d), hills(d), shrine(d), workshop(d))
    d.add(right_quarter(d), house(d), teahouse(d), festival_pole(d), crier_board(d))
    d.add(square(d))
    d.add(lantern_string(d, 370, 236, 560, 246, 30, 6))
    d.add(forest_and_gate(d), task_board(d), post_box(d), market(d))
    d.add(training_ground(d), shop(d), corner(d))
    return d.sprite("village", W, H, "the village hub at dusk behind its signs")
