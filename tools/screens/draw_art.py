"""The prize reveal's atlases. "draw": the backdrop of the treasure hall (980 x 640), the draw
machine in two parts (its glass globe full of capsules, "machine_top", which squashes towards its
foot, and its lacquered base with the crank and the chute, "machine_bottom") and the three rarity
banners. "starani": a twinkling star in eight frames. The globe's foot stands at stage y 441 and
overlaps the base's top edge (y 411) by 30 px."""
import math

import fx
import lettering
from svg import (Draw, circle, ellipse, fmt, g, line, path, poly, rect, star_points, GOLD, GOLD_DARK, GOLD_LIGHT,
                 INK, JADE, RED, RED_DARK, SKY, VIOLET, VIOLET_LIGHT, WHITE,
                 WOOD_DARK)

CAPSULES = ((RED, "#ff9a80"), (SKY, "#bfe4ff"), (JADE, "#b8f5d4"), (GOLD, GOLD_LIGHT), (VIOLET, VIOLET_LIGHT),
            ("#f08ab8", "#ffd6ea"))


def backdrop():
    """The treasure hall: a deep red room whose golden rays spring from behind the machine,
    curtains drawn back at the sides, lanterns hanging, a wooden stage."""
    d, r = Draw(), fx.rng("drawbg")
    w, h = 980, 640
    cx, cy = w / 2, 330
    d.add(rect(0, 0, w, h, fill=d.rad([(0, "#8a2a3a"), (0.6, "#4a1424"), (1, "#22080f")], cx=0.5, cy=0.5, r=0.75)))
    for k in range(24):
        a = math.radians(k * 15 + 7.5)
        x1, y1 = cx + 900 * math.cos(a - 0.09), cy + 900 * math.sin(a - 0.09)
        x2, y2 = cx + 900 * math.cos(a + 0.09), cy + 900 * math.sin(a + 0.09)
        d.add(poly([(cx, cy), (x1, y1), (x2, y2)], fill=GOLD_LIGHT, opacity="0.07" if k % 2 else "0.12"))
    d.add(fx.glow(d, cx, cy, 300, "#ffcf7a", 0.45))
    # The stage: planks, lit in the middle.
    d.add(rect(0, 500, w, 140, fill=d.lin([(0, "#6a3a1e"), (1, "#2e160a")])))
    for x in range(-40, w + 40, 70):
        d.add(line(cx + (x - cx) * 0.55, 500, x, h, stroke="#22100a", stroke_width=2, stroke_opacity=0.5))
    d.add(rect(0, 496, w, 8, fill=GOLD_DARK), rect(0, 496, w, 2, fill=GOLD_LIGHT, opacity="0.6"))
    d.add(ellipse(cx, 560, 260, 40, fill="#ffcf7a", opacity="0.18"))
    # Curtains drawn back, with gold tie-backs.
    for side in (1, -1):
        x0 = 0 if side > 0 else w
        folds = [path(f"M{fmt(x0)},0 L{fmt(x0 + side * 190)},0 C{fmt(x0 + side * 150)},160 {fmt(x0 + side * 70)},250 "
                      f"{fmt(x0 + side * 60)},330 C{fmt(x0 + side * 70)},420 {fmt(x0 + side * 110)},520 {fmt(x0 + side * 120)},{h} "
                      f"L{fmt(x0)},{h} Z", fill=RED_DARK, stroke=INK, stroke_width=2.5)]
        for k in range(1, 4):
            x = x0 + side * (20 + k * 36)
            folds.append(path(f"M{fmt(x)},0 C{fmt(x - side * 20)},140 {fmt(x - side * 40)},240 {fmt(x0 + side * (34 + k * 8))},330 "
                              f"C{fmt(x0 + side * (40 + k * 14))},430 {fmt(x0 + side * (50 + k * 20))},540 {fmt(x0 + side * (56 + k * 22))},{h}",
                              fill="none", stroke="#5a0e14", stroke_width=6, stroke_opacity=0.7))
        folds.append(ellipse(x0 + side * 58, 330, 26, 12, fill=GOLD, stroke=INK, stroke_width=2))
        folds.append(path(f"M{fmt(x0 + side * 58)},340 l{fmt(side * -6)},40 l{fmt(side * 12)},0 Z", fill=GOLD_DARK))
        d.add(g(*folds))
    d.add(rect(0, 0, w, 34, fill=RED_DARK, stroke=INK, stroke_width=2),
          *[path(f"M{x},34 q20,22 40,0", fill=RED, stroke=INK, stroke_width=1.5) for x in range(0, w, 40)])
    from places import lantern
    for x in (250, 730):
        d.add(line(x, 34, x, 90, stroke=INK, stroke_width=2), lantern(d, x, 110, 1.3))
    d.add(g(*[fx.sparkle(r.uniform(200, 780), r.uniform(60, 460), r.uniform(3, 7), GOLD_LIGHT, r.uniform(0.4, 0.9))
              for _ in range(22)]))
    return d.sprite("drawbg", w, h, "treasure hall: golden rays behind the machine, curtains, a stage")


def capsule(x, y, rr, colours, angle):
    top, light = colours
    return g(circle(x, y, rr, fill=WHITE, stroke=INK, stroke_width=1.6),
             path(f"M{fmt(x - rr)},{fmt(y)} A{fmt(rr)},{fmt(rr)} 0 0 1 {fmt(x + rr)},{fmt(y)} Z", fill=top,
                  transform=f"rotate({fmt(angle)} {fmt(x)} {fmt(y)})"),
             circle(x, y, rr, fill="none", stroke=INK, stroke_width=1.6),
             circle(x - rr * 0.35, y - rr * 0.4, rr * 0.22, fill=light, opacity="0.9"))


def machine_top():
    """The glass globe heaped with capsules, a gold collar at its foot and a cap on top."""
    d, r = Draw(), fx.rng("machine_top")
    w, h = 300, 300
    cx, cy, rad = w / 2, 150, 118
    glass = d.rad([(0, "#ffffff", 0.1), (0.8, "#cfe8ff", 0.2), (1, "#9ac8f0", 0.45)], cx=0.42, cy=0.38, r=0.6)
    d.add(circle(cx, cy, rad, fill="#2a1838", opacity="0.55"))
    clipped = []
    for i in range(44):
        # Heaped in the lower part of the globe, roughly in rows.
        row = i // 9
        x = cx - rad + 22 + (i % 9) * 25 + (row % 2) * 12 + r.uniform(-4, 4)
        y = cy + rad - 22 - row * 24 + r.uniform(-4, 4)
        if math.hypot(x - cx, y - cy) < rad - 16:
            clipped.append(capsule(x, y, 15, CAPSULES[(i * 5 + row) % len(CAPSULES)], r.uniform(-40, 40)))
    d.add(g(*clipped))
    d.add(circle(cx, cy, rad, fill=glass, stroke=INK, stroke_width=3))
    d.add(path(f"M{fmt(cx - 80)},{fmt(cy - 50)} A{fmt(rad - 18)},{fmt(rad - 18)} 0 0 1 {fmt(cx + 10)},{fmt(cy - 100)}",
               fill="none", stroke=WHITE, stroke_width=9, stroke_linecap="round", stroke_opacity=0.6),
          circle(cx + 64, cy - 58, 7, fill=WHITE, opacity="0.7"))
    # The cap and its knob.
    d.add(ellipse(cx, cy - rad + 2, 34, 12, fill=GOLD, stroke=INK, stroke_width=2.2),
          rect(cx - 10, cy - rad - 20, 20, 16, 4, fill=RED, stroke=INK, stroke_width=2),
          circle(cx, cy - rad - 24, 9, fill=GOLD, stroke=INK, stroke_width=2), circle(cx - 3, cy - rad - 27, 3, fill=GOLD_LIGHT))
    # The collar where the globe sits in the base (its lowest 30 px hide behind the base).
    collar = d.lin([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
    d.add(path(f"M{fmt(cx - 96)},{h - 44} L{fmt(cx + 96)},{h - 44} L{fmt(cx + 110)},{h - 2} L{fmt(cx - 110)},{h - 2} Z",
               fill=collar, stroke=INK, stroke_width=2.4, stroke_linejoin="round"),
          rect(cx - 90, h - 40, 180, 5, fill=WHITE, opacity="0.35"))
    return d.sprite("machine_top", w, h, "glass globe heaped with two-tone capsules, gold collar")


def machine_bottom():
    """The lacquered base: a gold crank on the front, a chute with a capsule in it, gold trim."""
    d = Draw()
    w, h = 330, 210
    body = d.lin([(0, "#e0503a"), (0.5, RED), (1, RED_DARK)], 0, 0, 1, 0)
    d.add(path(f"M20,0 L{w - 20},0 L{w - 6},{h - 30} L6,{h - 30} Z", fill=body, stroke=INK, stroke_width=2.6,
               stroke_linejoin="round"),
          rect(0, h - 34, w, 22, 4, fill=WOOD_DARK, stroke=INK, stroke_width=2.2),
          rect(16, h - 14, 30, 14, 3, fill=INK), rect(w - 46, h - 14, 30, 14, 3, fill=INK),
          path(f"M28,10 L{w - 28},10", stroke=GOLD, stroke_width=3), path(f"M18,{h - 44} L{w - 18},{h - 44}", stroke=GOLD,
                                                                         stroke_width=3))
    # The crank: a gold disc with a handle.
    d.add(circle(112, 90, 40, fill=GOLD_DARK, stroke=INK, stroke_width=2.4),
          circle(112, 90, 32, fill=d.rad([(0, GOLD_LIGHT), (1, GOLD)], cx=0.4, cy=0.35, r=0.7), stroke=INK,
                 stroke_width=2),
          rect(106, 46, 12, 52, 5, fill=GOLD_LIGHT, stroke=INK, stroke_width=2, transform="rotate(35 112 90)"),
          circle(112, 90, 8, fill=RED_DARK, stroke=INK, stroke_width=2))
    # The chute with a capsule waiting in it.
    d.add(rect(196, 64, 94, 80, 12, fill="#2a0e10", stroke=INK, stroke_width=2.4),
          path("M204,132 L282,132", stroke=GOLD, stroke_width=3),
          capsule(243, 112, 18, CAPSULES[3], 20))
    d.add(g(*[circle(x, 30, 4, fill=GOLD_LIGHT, stroke=INK, stroke_width=1.2) for x in (44, w - 44)]))
    return d.sprite("machine_bottom", w, h, "red lacquered base with a gold crank and a chute holding a capsule")


def banner(name, text, w, stops, glow, sparkles, description):
    """A rarity word with its glow; it lands on the red title ribbon of the popup background, which
    serves as its ribbon."""
    d = Draw()
    h = 120
    d.add(fx.oval_glow(d, w / 2, h / 2, w * 0.48, h * 0.46, glow, 0.55))
    d.add(lettering.word(d, text, w / 2, 60, 60, stops, spacing=3))
    for k in range(sparkles):
        x = w * (0.08 + 0.84 * ((k * 0.37) % 1))
        y = 16 + (k * 41) % (h - 32)
        d.add(fx.sparkle(x, y, 7 + (k % 3) * 3, WHITE, 0.9), fx.sparkle(x, y, 3 + (k % 3), glow))
    return d.sprite(name, w, h, description)


def sprites():
    return [backdrop(), machine_top(), machine_bottom(),
            banner("txtrare", "RARE", 330, [(0, WHITE), (0.5, "#cfe8ff"), (1, SKY)], SKY, 2,
                   "RARE in pale blue, a blue glow"),
            banner("txtsveryrare", "VERY RARE", 500, [(0, WHITE), (0.5, VIOLET_LIGHT), (1, VIOLET)], VIOLET_LIGHT, 4,
                   "VERY RARE in lilac, a violet glow and sparkles"),
            banner("txtsuperrare", "SUPER RARE", 540, lettering.GOLD_WORD, GOLD_LIGHT, 7,
                   "SUPER RARE in gold, a golden glow and many sparkles")]


def star_frames():
    """starani_00 to _07: a gold star that swells, flares its rays and fades, 96 x 96 each."""
    out = []
    for k in range(8):
        d = Draw()
        t = k / 7
        grow = math.sin(t * math.pi)
        d.add(fx.glow(d, 48, 48, 20 + 26 * grow, GOLD_LIGHT, 0.3 + 0.5 * grow))
        d.add(fx.rays(48, 48, 12, 18 + 28 * grow, 8, GOLD_LIGHT, 2.5, 0.8 * grow, angle=k * 6))
        pts = star_points(48, 48, 10 + 16 * grow, (10 + 16 * grow) * 0.45, 5, -90 + k * 8)
        d.add(poly(pts, fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5, stroke_linejoin="round", opacity=fmt(0.4 + 0.6 * grow)))
        d.add(fx.sparkle(48, 48, 6 + 8 * grow, WHITE, 0.5 + 0.5 * grow))
        out.append(d.sprite(f"starani_{k:02d}", 96, 96, "twinkling gold star"))
    return out
