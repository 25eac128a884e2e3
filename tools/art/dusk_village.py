"""The village at dusk, drawn at stage size: the title scene behind the logo and the login
buttons, and the backdrop the story dialog lays under its boxes. Flat layers under one warm
light from the horizon: a starry sky with the moon behind a cloud, three depths of hills, a pagoda and a torii
on the ridges, the village with its lit windows and lantern strings, a blossoming branch and a
pine that frame it. The middle of the stage (where the buttons stand) is kept quiet."""
import random

from svg import (smooth, circle, ellipse, fmt, g, path, poly, rect, rounded_star_path, BLOSSOM, BLOSSOM_LIGHT,
                 DUSK_GROUND, DUSK_HILL, DUSK_HILL_FAR, DUSK_HILL_NEAR, DUSK_SILHOUETTE, DUSK_SKY, DUSK_SKY_GLOW,
                 DUSK_SKY_ROSE, DUSK_SKY_TOP, GOLD_LIGHT, INK, LANTERN, LANTERN_RED, MOON, PARCH, RED_DARK,
                 WOOD_DARK)

W, H = 960, 640


def ridge(points, fill, rim=None):
    """A hill layer: the ridge line closed down to the bottom of the stage, with a lit rim."""
    line = smooth(points)
    parts = [path(f"{line} L{W},{H} L0,{H} Z", fill=fill)]
    if rim:
        parts.append(path(line, fill="none", stroke=rim, stroke_width=2, stroke_opacity=0.45,
                          stroke_linecap="round"))
    return g(*parts)


def glow(d, cx, cy, r, colour, opacity):
    return circle(cx, cy, r, fill=d.rad([(0, colour, opacity), (1, colour, 0)]))


def sky(d):
    parts = [rect(0, 0, W, H, fill=d.lin([(0, DUSK_SKY_TOP), (0.38, DUSK_SKY), (0.62, DUSK_SKY_ROSE),
                                           (0.8, DUSK_SKY_GLOW)]))]
    # The last light of the sun behind the far hills.
    parts.append(ellipse(480, 470, 620, 190, fill=d.rad([(0, DUSK_SKY_GLOW, 0.55), (1, DUSK_SKY_GLOW, 0)])))
    rng = random.Random(11)
    for _ in range(110):
        x = rng.uniform(0, W)
        y = 300 * rng.random() ** 1.7
        r = rng.uniform(0.6, 1.5)
        parts.append(circle(x, y, r, fill=PARCH, opacity=fmt(0.95 - y / 420)))
    for x, y, s in ((70, 44, 7), (318, 22, 5), (610, 30, 6), (930, 230, 5), (24, 190, 5)):
        parts.append(path(rounded_star_path(x, y, s, s * 0.22), fill=GOLD_LIGHT, opacity=0.9))
    return g(*parts)


def cloud_bank(d, cx, base, puffs, light, colour=DUSK_SKY):
    """A flat-bottomed cloud lit from behind by the light at (lx, ly): dark puffs whose upper edge
    catches the moonlight, brightest where the light is nearest. puffs: (dx, dy, rx, ry) from
    (cx, base + dy), each puff standing on that line."""
    lx, ly = light
    left = min(cx + dx - rx for dx, dy, rx, ry in puffs)
    right = max(cx + dx + rx for dx, dy, rx, ry in puffs)
    centres = [(cx + dx, base + dy - ry, rx, ry) for dx, dy, rx, ry in puffs]
    top = min(y - ry for x, y, rx, ry in centres)
    # One gradient over the whole bank (not one a puff), so the puffs join without seams.
    body = d.lin([(0, colour), (1, DUSK_SKY_TOP)], x1=0, y1=top, x2=0, y2=base, units="userSpaceOnUse")
    parts = []
    for x, y, rx, ry in centres:
        near = max(0.0, 1 - ((x - lx) ** 2 + (y - ry - ly) ** 2) ** 0.5 / 170)
        if near > 0:
            parts.append(ellipse(x, y - 2.5, rx, ry, fill=MOON, opacity=fmt(0.25 + 0.7 * near)))
    parts += [ellipse(x, y, rx, ry, fill=body) for x, y, rx, ry in centres]
    # The flat underside, tucked in under the end puffs.
    inset = min(puffs[0][2], puffs[-1][2]) * 0.7
    parts.append(rect(left + inset, base - 18, right - left - 2 * inset, 18, fill=body))
    return g(*parts)


def veiled_moon(d):
    """The moon behind a bank of cloud: its glow in the sky and its light on the cloud's rim, but
    no disc. The story dialog lays this picture at half strength over the scene that is open (the
    village, a battle ground, a cut scene), each with a moon of its own where its art wants it; a
    disc here would be a second moon in the sky above them."""
    cx, cy = 848, 104
    parts = [glow(d, cx, cy, 180, MOON, 0.28), glow(d, cx, cy, 70, MOON, 0.32)]
    parts.append(cloud_bank(d, cx - 6, cy + 36, ((-76, 0, 30, 15), (-42, 0, 34, 26), (0, 0, 42, 38),
                                                 (40, 0, 34, 30), (76, 0, 30, 17), (106, 0, 22, 11)), (cx, cy)))
    # Thin wisps drifting below it, rose in the last light of the horizon.
    for dx, dy, rx, ry, opacity in ((-60, 56, 84, 5, 0.5), (40, 66, 66, 4, 0.4), (-10, 80, 50, 3, 0.3)):
        parts.append(ellipse(cx + dx, cy + dy, rx, ry, fill=DUSK_SKY_ROSE, opacity=opacity))
    return g(*parts)


def pagoda(cx, base, tiers=5):
    """A tiered pagoda in silhouette with a lit window on each storey."""
    parts = []
    y = base
    for i in range(tiers):
        w = 118 - i * 17
        body = 24 - i
        parts.append(rect(cx - w / 2 + 14, y - body, w - 28, body, fill=DUSK_SILHOUETTE))
        parts.append(rect(cx - 4, y - body + 7, 8, 9, fill=LANTERN, opacity=0.9))
        y -= body
        # The eave, swept up at both ends.
        parts.append(path(f"M{fmt(cx - w / 2 - 10)},{fmt(y - 6)} Q{fmt(cx - w / 4)},{fmt(y + 2)} {fmt(cx)},{fmt(y - 1)} "
                          f"Q{fmt(cx + w / 4)},{fmt(y + 2)} {fmt(cx + w / 2 + 10)},{fmt(y - 6)} "
                          f"L{fmt(cx + w / 2 - 6)},{fmt(y - 14)} L{fmt(cx - w / 2 + 6)},{fmt(y - 14)} Z",
                          fill=DUSK_SILHOUETTE))
        y -= 14
    parts.append(rect(cx - 2, y - 34, 4, 36, fill=DUSK_SILHOUETTE))
    for k in range(4):
        parts.append(ellipse(cx, y - 8 - k * 7, 6 - k, 2, fill=DUSK_SILHOUETTE))
    return g(*parts)


def torii(cx, base, height=96, span=84):
    """A shrine gate, lacquer red in the dusk."""
    left, right = cx - span / 2, cx + span / 2
    top = base - height
    parts = [
        rect(left - 5, top + 10, 10, height - 10, fill=RED_DARK),
        rect(right - 5, top + 10, 10, height - 10, fill=RED_DARK),
        rect(left - 18, top + 26, span + 36, 8, fill=RED_DARK),
        path(f"M{fmt(left - 30)},{fmt(top + 2)} Q{fmt(cx)},{fmt(top + 12)} {fmt(right + 30)},{fmt(top + 2)} "
             f"L{fmt(right + 26)},{fmt(top + 12)} Q{fmt(cx)},{fmt(top + 20)} {fmt(left - 26)},{fmt(top + 12)} Z",
             fill=RED_DARK),
        rect(cx - 4, top + 14, 8, 12, fill=RED_DARK),
    ]
    parts.append(path(f"M{fmt(left - 28)},{fmt(top + 3)} Q{fmt(cx)},{fmt(top + 12)} {fmt(right + 28)},{fmt(top + 3)}",
                      fill="none", stroke=LANTERN_RED, stroke_width=2, opacity=0.7))
    return g(*parts)


def house(d, x, y, w, h, windows=1, roof=18):
    """A village house standing on y: its walls, a roof with curved eaves, and lit windows."""
    parts = [rect(x, y - h, w, h, fill=DUSK_SILHOUETTE)]
    ry = y - h
    parts.append(path(f"M{fmt(x - 12)},{fmt(ry + 2)} Q{fmt(x + w * 0.2)},{fmt(ry - 4)} {fmt(x + w * 0.3)},{fmt(ry - roof)} "
                      f"L{fmt(x + w * 0.7)},{fmt(ry - roof)} Q{fmt(x + w * 0.8)},{fmt(ry - 4)} {fmt(x + w + 12)},{fmt(ry + 2)} Z",
                      fill=DUSK_SILHOUETTE))
    for k in range(windows):
        wx = x + (k + 1) * w / (windows + 1) - 5
        wy = y - h + h * 0.35
        parts.append(glow(d, wx + 5, wy + 5, 16, LANTERN, 0.45))
        parts.append(rect(wx, wy, 10, 10, fill=LANTERN))
        parts.append(rect(wx + 4.25, wy, 1.5, 10, fill=DUSK_SILHOUETTE))
    return g(*parts)


def lantern_string(d, x1, y1, x2, y2, sag, count):
    """Paper lanterns hung on a sagging cord between two posts."""
    def at(t):
        return x1 + (x2 - x1) * t, y1 + (y2 - y1) * t + sag * 4 * t * (1 - t)
    cord = "M" + " L".join(f"{fmt(px)},{fmt(py)}" for px, py in (at(i / 24) for i in range(25)))
    parts = [rect(x1 - 2, y1, 4, 640 - y1, fill=WOOD_DARK), rect(x2 - 2, y2, 4, 640 - y2, fill=WOOD_DARK),
             path(cord, fill="none", stroke=INK, stroke_width=1.5)]
    for i in range(count):
        lx, ly = at((i + 1) / (count + 1))
        parts.append(glow(d, lx, ly + 12, 22, LANTERN, 0.5))
        parts.append(rect(lx - 0.75, ly, 1.5, 5, fill=INK))
        parts.append(ellipse(lx, ly + 12, 7, 9, fill=LANTERN_RED, stroke=INK, stroke_width=1.2))
        parts.append(ellipse(lx - 2, ly + 9, 2, 3.5, fill=LANTERN, opacity=0.8))
        parts.append(rect(lx - 4, ly + 3, 8, 2, fill=INK))
        parts.append(rect(lx - 4, ly + 19, 8, 2, fill=INK))
    return g(*parts)


def village(d):
    parts = []
    # The left quarter, below the pagoda's hill, and the right one, below the torii.
    for x, y, w, h, n in ((-10, 560, 90, 48, 2), (70, 540, 78, 40, 1), (150, 575, 110, 52, 2), (240, 560, 64, 34, 1),
                          (676, 565, 70, 36, 1), (738, 545, 92, 46, 2), (822, 575, 84, 50, 1), (888, 550, 90, 44, 2)):
        parts.append(house(d, x, y, w, h, n))
    # Low roofs in the middle stay below the second button.
    for x, y, w, h, n in ((300, 606, 96, 30, 2), (410, 612, 70, 26, 1), (492, 604, 104, 32, 2), (608, 610, 72, 28, 1)):
        parts.append(house(d, x, y, w, h, n, roof=14))
    parts.append(lantern_string(d, 22, 478, 262, 500, 26, 5))
    parts.append(lantern_string(d, 700, 500, 940, 478, 26, 5))
    return g(*parts)


def blossom_branch(d):
    """A cherry branch reaching in from the top left, its blossom in clusters."""
    parts = [path("M-10,70 C40,60 90,40 150,52 C190,60 214,48 236,30", fill="none", stroke=DUSK_SILHOUETTE,
                  stroke_width=9, stroke_linecap="round"),
             path("M60,58 C80,80 104,92 130,96", fill="none", stroke=DUSK_SILHOUETTE, stroke_width=5,
                  stroke_linecap="round"),
             path("M150,52 C160,30 176,18 196,10", fill="none", stroke=DUSK_SILHOUETTE, stroke_width=4,
                  stroke_linecap="round")]
    rng = random.Random(5)
    for cx, cy, n in ((40, 58, 6), (96, 46, 7), (132, 96, 6), (170, 52, 7), (200, 12, 5), (236, 32, 6)):
        for _ in range(n):
            x, y = cx + rng.uniform(-16, 16), cy + rng.uniform(-12, 12)
            r = rng.uniform(4, 6.5)
            parts.append(circle(x, y, r, fill=BLOSSOM, stroke=INK, stroke_width=0.8, stroke_opacity=0.5))
            parts.append(circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill=BLOSSOM_LIGHT))
    # A few petals on the evening air.
    for x, y, a in ((260, 120, 30), (120, 200, -20), (300, 250, 60), (60, 300, 10), (700, 260, -40),
                    (620, 220, 20), (900, 330, 45), (410, 300, -15)):
        parts.append(ellipse(0, 0, 4, 2.2, fill=BLOSSOM, opacity=0.85,
                             transform=f"translate({x},{y}) rotate({a})"))
    return g(*parts)


def pine(x, ground, height):
    """A garden pine in silhouette: a leaning trunk with branches ending in flat pads of needles."""
    top = ground - height
    parts = [path(f"M{x - 6},{ground} C{x - 10},{ground - height * 0.45} {x + 16},{ground - height * 0.6} "
                  f"{x - 4},{top + 20}", fill="none", stroke=DUSK_GROUND, stroke_width=11,
                  stroke_linecap="round")]
    pads = ((-58, 0.62, 46, 13), (40, 0.5, 40, 12), (-30, 0.82, 38, 11), (22, 0.96, 30, 10), (-4, 1.08, 24, 9))
    for dx, level, rx, ry in pads:
        px, py = x + dx, ground - height * level + 20
        parts.append(path(f"M{x},{fmt(py + 8)} Q{fmt((x + px) / 2)},{fmt(py - 4)} {fmt(px)},{fmt(py)}", fill="none",
                          stroke=DUSK_GROUND, stroke_width=5, stroke_linecap="round"))
        parts.append(ellipse(px, py - 2, rx, ry, fill=DUSK_GROUND))
        parts.append(ellipse(px - rx * 0.2, py - ry * 0.7, rx * 0.7, ry * 0.45, fill=DUSK_HILL_NEAR))
    return g(*parts)


def draw(d):
    d.add(sky(d), veiled_moon(d))
    d.add(ridge([(0, 350), (70, 322), (150, 296), (230, 318), (310, 288), (390, 316), (470, 298), (560, 322),
                 (640, 292), (720, 312), (800, 284), (880, 318), (960, 300)], DUSK_HILL_FAR, DUSK_SKY_ROSE))
    d.add(rect(0, 330, W, 100, fill=d.lin([(0, "#ffffff", 0), (0.5, "#ffffff", 0.08), (1, "#ffffff", 0)])))
    d.add(ridge([(0, 430), (90, 408), (180, 414), (260, 416), (360, 432), (480, 424), (600, 436), (700, 410),
                 (800, 396), (880, 404), (960, 420)], DUSK_HILL, DUSK_SKY_ROSE))
    d.add(pagoda(138, 420))
    d.add(torii(806, 430))
    d.add(ridge([(0, 500), (120, 478), (230, 494), (330, 486), (480, 508), (630, 490), (740, 498), (860, 478),
                 (960, 488)], DUSK_HILL_NEAR))
    d.add(village(d))
    d.add(path(smooth([(0, 604), (160, 598), (320, 610), (480, 602), (640, 608), (800, 598), (960, 604)])
               + f" L{W},{H} L0,{H} Z", fill=DUSK_GROUND))
    d.add(pine(918, 610, 200))
    d.add(blossom_branch(d))
