"""Icons and icon frames of the common set ("icongroup" atlas): currencies, special icons, arena
ranks, attribute emblems, the upgrade arrow, stars, the 83 x 83 frames and their overlays, and
the icons of the items, scrolls and guardian food of the data sets (item_icons.py)."""
import math

from svg import (Draw, circle, el, ellipse, fmt, g, line, path, poly, rect, star_points, uid, INK, GOLD, GOLD_DARK,
                 GOLD_LIGHT, JADE, JADE_DARK, JADE_LIGHT, RED, RED_DARK, RED_LIGHT, SKY, SKY_DARK, INDIGO,
                 INDIGO_DARK, WOOD, WOOD_DARK, WOOD_LIGHT, PARCH, SILVER, SILVER_DARK, BRONZE, BRONZE_DARK)

OUTLINE = dict(stroke=INK, stroke_width=2.5, stroke_linejoin="round")
FRAME = 83
ICON = 64


def sparkle(cx, cy, r, colour="#ffffff"):
    k = r * 0.28
    return path(f"M{fmt(cx)},{fmt(cy - r)} Q{fmt(cx + k)},{fmt(cy - k)} {fmt(cx + r)},{fmt(cy)} "
                f"Q{fmt(cx + k)},{fmt(cy + k)} {fmt(cx)},{fmt(cy + r)} Q{fmt(cx - k)},{fmt(cy + k)} "
                f"{fmt(cx - r)},{fmt(cy)} Q{fmt(cx - k)},{fmt(cy - k)} {fmt(cx)},{fmt(cy - r)} Z", fill=colour)


# ---------------------------------------------------------------- currencies and special icons


def coin(d, cx, cy, r):
    face = d.rad([(0, GOLD_LIGHT), (0.55, GOLD), (1, GOLD_DARK)], cx=0.38, cy=0.32, r=0.75)
    hole = r * 0.26
    return g(
        circle(cx, cy + 2, r, fill="#7a5208", **OUTLINE),
        circle(cx, cy, r, fill=face, **OUTLINE),
        circle(cx, cy, r * 0.74, fill="none", stroke=GOLD_DARK, stroke_width=2),
        rect(cx - hole, cy - hole, 2 * hole, 2 * hole, 1.5, fill="#6a4306", stroke=INK, stroke_width=2),
        path(f"M{fmt(cx - r * 0.62)},{fmt(cy - r * 0.2)} A{fmt(r * 0.64)},{fmt(r * 0.64)} 0 0 1 "
             f"{fmt(cx - r * 0.1)},{fmt(cy - r * 0.64)}", fill="none", stroke="#ffffff", stroke_width=2.5,
             stroke_linecap="round", stroke_opacity=0.8))


def icon_gold():
    d = Draw()
    d.add(coin(d, 28, 27, 24))
    d.add(sparkle(46, 10, 6))
    return d.sprite("icon_gold", 56, 56, "gold coin with a square hole")


def gem(d, cx, cy, s):
    """A cut jade gem centred on (cx, cy), s its half width."""
    top = cy - s * 0.75
    girdle = cy - s * 0.2
    bottom = cy + s * 1.0
    pts = [(cx - s, girdle), (cx - s * 0.55, top), (cx + s * 0.55, top), (cx + s, girdle), (cx, bottom)]
    body = d.lin([(0, JADE_LIGHT), (0.5, JADE), (1, JADE_DARK)])
    return g(
        poly(pts, fill=body, **OUTLINE),
        poly([(cx - s * 0.55, top), (cx - s * 0.25, girdle), (cx + s * 0.25, girdle), (cx + s * 0.55, top)],
             fill="#c8ffe0", fill_opacity=0.55),
        poly([(cx - s, girdle), (cx - s * 0.25, girdle), (cx, bottom)], fill=JADE_DARK, fill_opacity=0.35),
        poly([(cx + s, girdle), (cx + s * 0.25, girdle), (cx, bottom)], fill="#ffffff", fill_opacity=0.18),
        line(cx - s, girdle, cx + s, girdle, stroke=INK, stroke_width=1.5, stroke_opacity=0.6))


def icon_jade():
    d = Draw()
    d.add(gem(d, 28, 26, 22))
    d.add(sparkle(44, 12, 6))
    return d.sprite("icon_jade", 56, 56, "cut green jade gem")


def icon_jade2():
    d = Draw()
    d.add(gem(d, 20, 38, 14), gem(d, 44, 38, 14), gem(d, 32, 22, 16))
    d.add(sparkle(52, 10, 6))
    return d.sprite("icon_jade2", ICON, ICON, "pile of three jade gems")


def round_badge(d, cx, cy, r, light, mid, dark):
    face = d.rad([(0, light), (0.6, mid), (1, dark)], cx=0.4, cy=0.32, r=0.75)
    return g(circle(cx, cy, r, fill=face, **OUTLINE),
             circle(cx, cy, r - 4, fill="none", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.35))


def bolt_path(cx, cy, s):
    pts = [(0.15, -1.0), (-0.55, 0.12), (-0.05, 0.12), (-0.25, 1.0), (0.55, -0.18), (0.05, -0.18), (0.3, -1.0)]
    return [(cx + x * s, cy + y * s) for x, y in pts]


def icon_energy2():
    d = Draw()
    d.add(round_badge(d, 32, 32, 28, "#7fc4ff", SKY, SKY_DARK))
    bolt = d.lin([(0, "#fff6a0"), (1, "#ffb21e")])
    d.add(poly(bolt_path(32, 32, 21), fill=bolt, **OUTLINE))
    return d.sprite("icon_energy2", ICON, ICON, "stamina: yellow lightning bolt on a blue badge")


def icon_lucky_gold():
    d = Draw()
    bag = d.rad([(0, "#ff8f6e"), (0.6, RED), (1, RED_DARK)], cx=0.4, cy=0.4, r=0.7)
    d.add(path("M18,24 C6,34 8,58 32,58 C56,58 58,34 46,24 Z", fill=bag, **OUTLINE))
    d.add(path("M20,24 L16,12 Q24,16 32,12 Q40,16 48,12 L44,24 Z", fill=RED, **OUTLINE))
    d.add(rect(17, 21, 30, 6, 3, fill=GOLD, **OUTLINE))
    d.add(coin(d, 32, 41, 10))
    d.add(coin(d, 52, 52, 8))
    d.add(sparkle(10, 14, 5, GOLD_LIGHT), sparkle(55, 20, 4))
    return d.sprite("icon_lucky_gold", ICON, ICON, "red lucky pouch with gold coins")


def person(cx, top, s, colour):
    return g(circle(cx, top + 7 * s, 7 * s, fill=colour),
             path(f"M{fmt(cx - 13 * s)},{fmt(top + 30 * s)} Q{fmt(cx - 13 * s)},{fmt(top + 15 * s)} {fmt(cx)},"
                  f"{fmt(top + 15 * s)} Q{fmt(cx + 13 * s)},{fmt(top + 15 * s)} {fmt(cx + 13 * s)},"
                  f"{fmt(top + 30 * s)} Z", fill=colour))


def icon_fb():
    d = Draw()
    face = d.lin([(0, "#6f9ff0"), (1, "#2f5cb8")])
    d.add(rect(4, 4, 56, 56, 12, fill=face, **OUTLINE))
    d.add(rect(8, 7, 48, 20, 9, fill="#ffffff", fill_opacity=0.18))
    d.add(person(41, 14, 1.0, "#c9dbff"), person(26, 20, 1.15, "#ffffff"))
    return d.sprite("icon_fb", ICON, ICON, "social account: two people on a blue tile")


def ninja_head(d, cx, cy, r, hood, band="#f6dfc0"):
    return g(circle(cx, cy, r, fill=hood, **OUTLINE),
             rect(cx - r * 0.78, cy - r * 0.28, r * 1.56, r * 0.5, r * 0.2, fill=band, stroke=INK, stroke_width=1.8),
             ellipse(cx - r * 0.32, cy - r * 0.03, r * 0.14, r * 0.12, fill=INK),
             ellipse(cx + r * 0.32, cy - r * 0.03, r * 0.14, r * 0.12, fill=INK),
             path(f"M{fmt(cx - r * 0.55)},{fmt(cy - r * 0.8)} Q{fmt(cx)},{fmt(cy - r * 1.05)} "
                  f"{fmt(cx + r * 0.55)},{fmt(cy - r * 0.8)}", fill="none", stroke="#ffffff", stroke_width=2,
                  stroke_opacity=0.35, stroke_linecap="round"))


def icon_friend():
    d = Draw()
    d.add(round_badge(d, 32, 32, 29, JADE_LIGHT, JADE, JADE_DARK))
    d.add(ninja_head(d, 42, 28, 13, INDIGO))
    d.add(ninja_head(d, 24, 36, 15, RED))
    return d.sprite("friendicon", ICON, ICON, "friends and pal points: two ninja heads on a jade badge")


def icon_treasurebox():
    d = Draw()
    wood = d.lin([(0, WOOD_LIGHT), (1, WOOD_DARK)])
    lid = d.lin([(0, "#c98b4c"), (1, WOOD)])
    d.add(rect(8, 30, 48, 26, 3, fill=wood, **OUTLINE))
    d.add(path("M8,32 L8,22 Q8,10 32,10 Q56,10 56,22 L56,32 Z", fill=lid, **OUTLINE))
    band = dict(fill=GOLD, stroke=INK, stroke_width=1.8)
    d.add(rect(14, 11, 6, 45, 1, **band), rect(44, 11, 6, 45, 1, **band))
    d.add(rect(8, 29, 48, 5, 1, **band))
    d.add(rect(27, 27, 10, 13, 2, fill=GOLD_LIGHT, stroke=INK, stroke_width=2))
    d.add(circle(32, 32, 1.8, fill=INK), rect(31.2, 32, 1.6, 4, fill=INK))
    d.add(sparkle(52, 8, 6, GOLD_LIGHT))
    return d.sprite("icon_treasurebox", ICON, ICON, "wooden treasure chest with gold bands")


def icon_gear():
    """Equipment: a lacquered vest with a short sword across it."""
    d = Draw()
    vest = d.lin([(0, "#5f77bf"), (1, INDIGO_DARK)])
    d.add(path("M20,12 L27,9 Q32,17 37,9 L44,12 L53,20 L48,30 L47,54 Q32,59 17,54 L16,30 L11,20 Z",
               fill=vest, **OUTLINE))
    d.add(path("M27,9 Q32,17 37,9 L35,26 L29,26 Z", fill="#f6dfc0", stroke=INK, stroke_width=2,
               stroke_linejoin="round"))
    d.add(path("M21,34 H43 M21,42 H43", stroke=RED, stroke_width=2.5, stroke_linecap="round"))
    d.add(path("M11,20 L16,30 M53,20 L48,30", stroke=INK, stroke_width=2))
    blade = d.lin([(0, "#ffffff"), (1, SILVER_DARK)], x1=0, y1=0, x2=1, y2=0)
    sword = g(path("M-3,-30 L0,-35 L3,-30 L3,6 L-3,6 Z", fill=blade, **OUTLINE),
              line(0, -31, 0, 4, stroke=SILVER_DARK, stroke_width=1.2),
              rect(-7, 5, 14, 5, 1.5, fill=GOLD, stroke=INK, stroke_width=2),
              rect(-2.8, 10, 5.6, 15, 1.5, fill=RED_DARK, stroke=INK, stroke_width=2),
              path("M-2.8,14 L2.8,17 M-2.8,19 L2.8,22", stroke=GOLD_LIGHT, stroke_width=1.2),
              transform="translate(36,34) rotate(38)")
    d.add(sword)
    return d.sprite("icon_gear", ICON, ICON, "equipment: blue vest with a short sword across it")


def orb(d, cx, cy, r, light, mid, dark):
    face = d.rad([(0, light), (0.55, mid), (1, dark)], cx=0.38, cy=0.32, r=0.7)
    return g(circle(cx, cy, r, fill=face, **OUTLINE),
             ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.2, fill="#ffffff", fill_opacity=0.75))


def icon_tamagroup():
    d = Draw()
    d.add(orb(d, 19, 42, 14, "#ffb3a0", RED, RED_DARK), orb(d, 45, 42, 14, "#a8dcff", SKY, SKY_DARK),
          orb(d, 32, 20, 14, JADE_LIGHT, JADE, JADE_DARK))
    return d.sprite("icon_tamagroup", ICON, ICON, "three tama orbs: red, blue and green")


def icon_material():
    d = Draw()
    stone = d.lin([(0, "#b5ada3"), (1, "#5f5850")])
    d.add(poly([(6, 54), (10, 36), (24, 28), (36, 34), (40, 54)], fill=stone, **OUTLINE))
    d.add(poly([(30, 56), (34, 40), (48, 34), (58, 44), (58, 56)], fill=stone, **OUTLINE))
    crystal = d.lin([(0, "#d9fbff"), (1, "#2fa6c9")], x1=0, y1=0, x2=1, y2=0)
    for pts in (((22, 36), (26, 12), (32, 8), (34, 36)), ((34, 38), (42, 18), (48, 20), (44, 40)),
                ((12, 40), (12, 24), (18, 22), (22, 40))):
        d.add(poly(pts, fill=crystal, **OUTLINE))
    d.add(line(28, 12, 30, 34, stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.8))
    d.add(sparkle(52, 10, 5))
    return d.sprite("icon_material", ICON, ICON, "material: stones with blue crystals")


def icon_guardian():
    d = Draw()
    face = d.lin([(0, "#ffffff"), (1, "#e9ddd0")])
    d.add(path("M32,58 C20,52 10,40 10,28 L6,4 L22,16 Q32,12 42,16 L58,4 L54,28 C54,40 44,52 32,58 Z",
               fill=face, **OUTLINE))
    d.add(path("M10,8 L20,17 L13,22 Z", fill=RED), path("M54,8 L44,17 L51,22 Z", fill=RED))
    d.add(path("M16,30 Q22,24 28,31 Q22,33 16,30 Z", fill=RED, stroke=INK, stroke_width=1.5),
          path("M48,30 Q42,24 36,31 Q42,33 48,30 Z", fill=RED, stroke=INK, stroke_width=1.5))
    d.add(path("M20,29 Q23,27 26,30", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round"),
          path("M44,29 Q41,27 38,30", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round"))
    d.add(path("M32,18 L29,26 L32,24 L35,26 Z", fill=RED))
    d.add(ellipse(32, 48, 3.5, 2.5, fill=INK))
    d.add(path("M24,40 Q28,44 32,44 Q36,44 40,40", fill="none", stroke=RED, stroke_width=2, stroke_linecap="round"))
    return d.sprite("icon_guardian", ICON, ICON, "guardian: white fox mask with red markings")


def icon_mobile():
    d = Draw()
    body = d.lin([(0, "#4c5670"), (1, "#1e2436")])
    screen = d.lin([(0, "#9fe0ff"), (1, SKY_DARK)])
    d.add(rect(16, 4, 32, 56, 7, fill=body, **OUTLINE))
    d.add(rect(20, 11, 24, 38, 2, fill=screen))
    d.add(path("M22,13 L34,13 L22,30 Z", fill="#ffffff", fill_opacity=0.35))
    d.add(circle(32, 54, 2.6, fill="#8a93a8"), rect(27, 6.5, 10, 2, 1, fill="#8a93a8"))
    return d.sprite("icon_mobile", ICON, ICON, "device account: a phone")


# ---------------------------------------------------------------- arena ranks and challenge


def medal(name, light, mid, dark, ribbon, description):
    d = Draw()
    d.add(poly([(18, 2), (30, 2), (36, 26), (24, 30)], fill=ribbon, **OUTLINE))
    d.add(poly([(46, 2), (34, 2), (28, 26), (40, 30)], fill=ribbon, **OUTLINE))
    d.add(line(24, 4, 30, 26, stroke="#ffffff", stroke_width=2, stroke_opacity=0.4))
    face = d.rad([(0, light), (0.55, mid), (1, dark)], cx=0.38, cy=0.3, r=0.75)
    d.add(circle(32, 40, 21, fill=face, **OUTLINE))
    d.add(circle(32, 40, 15.5, fill="none", stroke=dark, stroke_width=2))
    d.add(poly(star_points(32, 40.5, 11, 4.6), fill=light, stroke=dark, stroke_width=1.5, stroke_linejoin="round"))
    d.add(path("M17,34 A16,16 0 0 1 26,24", fill="none", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round",
               stroke_opacity=0.7))
    return d.sprite(name, ICON, ICON, description)


def sword(d, angle):
    blade = d.lin([(0, "#ffffff"), (1, SILVER_DARK)], x1=0, y1=0, x2=1, y2=0)
    shape = g(
        path("M-3,-28 L0,-33 L3,-28 L3,10 L-3,10 Z", fill=blade, **OUTLINE),
        rect(-9, 9, 18, 5, 2, fill=GOLD, stroke=INK, stroke_width=2),
        rect(-2.6, 14, 5.2, 13, 1.5, fill=INDIGO_DARK, stroke=INK, stroke_width=2),
        circle(0, 29, 3, fill=GOLD, stroke=INK, stroke_width=1.5))
    return g(shape, transform=f"translate(32,32) rotate({angle})")


def icon_challenge():
    d = Draw()
    shield = d.lin([(0, RED_LIGHT), (1, RED_DARK)])
    d.add(path("M32,6 L54,14 Q54,42 32,58 Q10,42 10,14 Z", fill=shield, **OUTLINE))
    d.add(path("M32,12 L48,18 Q47,40 32,51 Q17,40 16,18 Z", fill="none", stroke=GOLD, stroke_width=1.8))
    d.add(sword(d, -42), sword(d, 42))
    return d.sprite("icon_challenge", ICON, ICON, "friend challenge: crossed swords on a red shield")


# ---------------------------------------------------------------- attribute emblems

ATTRIBUTES = {
    1: ("flame", ("#ffae7a", "#e0492b", "#8a1d10")),
    2: ("water", ("#9fd6ff", "#2f86d6", "#163f78")),
    3: ("wind", ("#a6f2e0", "#2fb39a", "#125e52")),
    4: ("earth", ("#f1cf8e", "#b07a32", "#5b3a14")),
    5: ("thunder", ("#d6b2ff", "#7a4ad0", "#3a1d75")),
    6: ("light", ("#fff3a8", "#f0b830", "#93650f")),
    7: ("shadow", ("#b9a6d6", "#4f3d73", "#211836")),
    8: ("spirit", ("#ffc4dc", "#d9578f", "#7a2147")),
}


def attribute_glyph(kind, cx, cy):
    style = dict(fill="#fff8ea", stroke=INK, stroke_width=2.2, stroke_linejoin="round")
    if kind == "flame":
        return path(f"M{cx},{cy - 18} C{cx + 14},{cy - 4} {cx + 14},{cy + 6} {cx + 10},{cy + 12} "
                    f"C{cx + 6},{cy + 18} {cx - 6},{cy + 18} {cx - 10},{cy + 12} C{cx - 14},{cy + 4} "
                    f"{cx - 8},{cy - 4} {cx - 4},{cy - 8} C{cx - 4},{cy - 2} {cx},{cy} {cx + 2},{cy - 2} "
                    f"C{cx + 4},{cy - 8} {cx + 2},{cy - 12} {cx},{cy - 18} Z", **style)
    if kind == "water":
        return g(path(f"M{cx},{cy - 18} C{cx + 6},{cy - 8} {cx + 13},{cy - 1} {cx + 13},{cy + 6} "
                      f"A13,13 0 0 1 {cx - 13},{cy + 6} C{cx - 13},{cy - 1} {cx - 6},{cy - 8} {cx},{cy - 18} Z",
                      **style),
                 path(f"M{cx - 7},{cy + 5} A7,7 0 0 0 {cx},{cy + 12}", fill="none", stroke="#2f86d6",
                      stroke_width=2.2, stroke_linecap="round"))
    if kind == "wind":
        swirl = (f"M{cx - 16},{cy - 6} L{cx + 6},{cy - 6} A6,6 0 1 0 {cx},{cy - 12} "
                 f"M{cx - 16},{cy + 2} L{cx + 10},{cy + 2} A6,6 0 1 1 {cx + 4},{cy + 8} "
                 f"M{cx - 12},{cy + 10} L{cx - 2},{cy + 10}")
        return g(path(swirl, fill="none", stroke=INK, stroke_width=7, stroke_linecap="round"),
                 path(swirl, fill="none", stroke="#fff8ea", stroke_width=3.4, stroke_linecap="round"))
    if kind == "earth":
        return g(poly([(cx - 18, cy + 12), (cx - 5, cy - 12), (cx + 2, cy - 2), (cx + 7, cy - 8), (cx + 18, cy + 12)],
                      **style),
                 poly([(cx - 5, cy - 12), (cx - 9, cy - 4), (cx - 4, cy - 6), (cx - 1, cy - 3)], fill="#b07a32"))
    if kind == "thunder":
        return poly(bolt_path(cx, cy, 17), **style)
    if kind == "light":
        rays = []
        for i in range(8):
            a = math.radians(i * 45)
            rays.append(poly([(cx + 9 * math.cos(a - 0.3), cy + 9 * math.sin(a - 0.3)),
                              (cx + 18 * math.cos(a), cy + 18 * math.sin(a)),
                              (cx + 9 * math.cos(a + 0.3), cy + 9 * math.sin(a + 0.3))], **style))
        return g(*rays, circle(cx, cy, 9, **style))
    if kind == "shadow":
        return path(f"M{cx + 4},{cy - 17} A17,17 0 1 0 {cx + 15},{cy + 9} A13,13 0 1 1 {cx + 4},{cy - 17} Z",
                    **style)
    if kind == "spirit":
        return g(path(f"M{cx + 2},{cy - 16} A12,12 0 1 1 {cx + 2},{cy + 8} C{cx - 6},{cy + 10} {cx - 12},{cy + 18} "
                      f"{cx - 16},{cy + 16} C{cx - 10},{cy + 12} {cx - 11},{cy + 4} {cx - 10},{cy - 4} "
                      f"A12,12 0 0 1 {cx + 2},{cy - 16} Z", **style),
                 circle(cx + 3, cy - 4, 4, fill="#d9578f"))
    raise ValueError(kind)


def icon_attribute(n):
    kind, (light, mid, dark) = ATTRIBUTES[n]
    d = Draw()
    d.add(round_badge(d, 32, 32, 28, light, mid, dark))
    d.add(attribute_glyph(kind, 32, 32))
    return d.sprite(f"icon_attribute{n}", ICON, ICON, f"attribute {n}: {kind} emblem on a round badge")


# ---------------------------------------------------------------- arrow and star


def icon_arrow():
    d = Draw()
    w, h = 36, 44
    fill = d.lin([(0, "#c6ff7a"), (1, "#2f9e2a")])
    d.add(poly([(18, 2), (34, 20), (24, 20), (24, 42), (12, 42), (12, 20), (2, 20)], fill=fill, **OUTLINE))
    d.add(path("M18,7 L28,18", stroke="#ffffff", stroke_width=2, stroke_opacity=0.6, stroke_linecap="round"))
    return d.sprite("icon_arrow", w, h, "green arrow pointing up (upgrade, tutorial pointer)")


def star():
    d = Draw()
    fill = d.rad([(0, GOLD_LIGHT), (0.6, GOLD), (1, "#d18a12")], cx=0.4, cy=0.35, r=0.7)
    d.add(poly(star_points(14, 15, 13, 5.6), fill=fill, stroke=INK, stroke_width=2, stroke_linejoin="round"))
    return d.sprite("star", 28, 28, "gold five-point star (rarity, difficulty)")


# ---------------------------------------------------------------- frames and overlays

def frame(name, rim=("#e8b070", "#a8672e", "#5e3414"), accent=None, window="square", inner_fill=None,
          dashed=False, description=""):
    """An 83 x 83 frame drawn above an icon: a rim around a transparent window (square or
    octagonal), an optional corner gem in the accent colour and an optional fill of the window."""
    d = Draw()
    s = FRAME
    o, t = 1.5, 7  # outer inset, rim width
    outer = f"M{o + 11},{o} H{s - o - 11} A11,11 0 0 1 {s - o},{o + 11} V{s - o - 11} A11,11 0 0 1 " \
            f"{s - o - 11},{s - o} H{o + 11} A11,11 0 0 1 {o},{s - o - 11} V{o + 11} A11,11 0 0 1 {o + 11},{o} Z"
    a, b = o + t, s - o - t
    if window == "octagon":
        c = 12
        inner = f"M{a + c},{a} H{b - c} L{b},{a + c} V{b - c} L{b - c},{b} H{a + c} L{a},{b - c} V{a + c} Z"
    else:
        r = 6
        inner = f"M{a + r},{a} H{b - r} A{r},{r} 0 0 1 {b},{a + r} V{b - r} A{r},{r} 0 0 1 {b - r},{b} " \
                f"H{a + r} A{r},{r} 0 0 1 {a},{b - r} V{a + r} A{r},{r} 0 0 1 {a + r},{a} Z"
    light, mid, dark = rim
    metal = d.lin([(0, light), (0.5, mid), (1, dark)], x1=0, y1=0, x2=1, y2=1)
    if inner_fill:
        d.add(path(inner, fill=inner_fill[0], fill_opacity=inner_fill[1]))
    # Inner shade: a soft dark band just inside the window makes the slot look recessed.
    shade = uid("sh")
    d.define(el("filter", el("feGaussianBlur", stdDeviation="2.5"), id=shade, x="-20%", y="-20%",
                width="140%", height="140%"))
    clip = d.clip(path(inner))
    d.add(g(path(inner, fill="none", stroke="#000000", stroke_width=7, stroke_opacity=0.45, filter=f"url(#{shade})"),
            clip_path=clip))
    d.add(path(outer + " " + inner, fill=metal, fill_rule="evenodd", stroke=INK, stroke_width=2.5,
               stroke_linejoin="round"))
    d.add(path(inner, fill="none", stroke=GOLD_LIGHT, stroke_width=1.2, stroke_opacity=0.8))
    d.add(path(f"M{o + 12},{o + 3} H{s - o - 12}", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.45,
               stroke_linecap="round"))
    if dashed:
        d.add(rect(a + 8, a + 8, b - a - 16, b - a - 16, 6, fill="none", stroke=PARCH, stroke_width=2,
                   stroke_dasharray="6 5", stroke_opacity=0.55))
    if accent:
        # A gem set into the top-left corner of the rim tells the slot's kind.
        d.add(circle(o + 8.5, o + 8.5, 5, fill=accent, stroke=INK, stroke_width=2))
        d.add(circle(o + 7, o + 7, 1.6, fill="#ffffff", fill_opacity=0.7))
    return d, name, description


def finish(parts):
    d, name, description = parts
    return d.sprite(name, FRAME, FRAME, description)


SKILL_RIMS = {
    "jutsu": (("#a9c6ff", "#4b6fc4", "#22346e"), "ninjutsu skills: blue rim, octagonal window"),
    "wuju": (("#b6f0b8", "#3f9d57", "#1c5230"), "weapon skills: green rim, octagonal window"),
    "hakuda": (("#ffb9a0", "#c8482e", "#6e1b10"), "unarmed skills: red rim, octagonal window"),
    "kado": (("#e5c2ff", "#8a55c8", "#45216e"), "kado skills: violet rim, octagonal window"),
}


def frames():
    out = [
        finish(frame("iconborder", description="bronze icon frame, transparent window")),
        finish(frame("itemicon_weapon_border", accent=RED, description="weapon frame: bronze rim, red corner gem")),
        finish(frame("itemicon_clothing_border", accent=SKY, description="clothing frame: bronze rim, blue corner gem")),
        finish(frame("itemicon_hair_border", accent="#a06ad8", description="head gear frame: bronze rim, violet corner gem")),
        finish(frame("itemicon_tama_border", accent="#3fd0c8", description="tama frame: bronze rim, cyan corner gem")),
        finish(frame("guardian_border", rim=("#fff0a0", "#e0a42a", "#7a520c"), accent=RED,
                     description="guardian frame: gold rim, red corner gem")),
    ]
    for word, (rim, description) in SKILL_RIMS.items():
        out.append(finish(frame(f"skillicon_{word}_border", rim=rim, window="octagon", description=description)))
    out.append(finish(frame("itemicon_empty_border", rim=("#b49a80", "#7d6650", "#46382a"),
                            inner_fill=("#1c120b", 0.55), dashed=True,
                            description="empty slot: dull rim, dark window with a dashed outline")))
    # The add-a-slot picture is both a frame (list items) and an icon under "iconborder".
    d, name, description = frame("itemicon_add_border", inner_fill=("#1c120b", 0.45),
                                 description="add a slot: frame with a big plus")
    plus = "M41.5,24 V59 M24,41.5 H59"
    d.add(path(plus, stroke=INK, stroke_width=12, stroke_linecap="round"))
    d.add(path(plus, stroke=GOLD, stroke_width=7, stroke_linecap="round"))
    d.add(path("M41.5,26 V40", stroke=GOLD_LIGHT, stroke_width=2, stroke_linecap="round"))
    out.append(d.sprite(name, FRAME, FRAME, description))
    return out


def itemicon_disable():
    d = Draw()
    s = FRAME
    d.add(rect(5, 5, s - 10, s - 10, 8, fill="#1a120c", fill_opacity=0.85))
    body = d.lin([(0, "#c9c2b8"), (1, "#6d665e")])
    d.add(path("M31,38 V30 A10.5,10.5 0 0 1 52,30 V38", fill="none", stroke=INK, stroke_width=8))
    d.add(path("M31,38 V30 A10.5,10.5 0 0 1 52,30 V38", fill="none", stroke="#9a938a", stroke_width=4))
    d.add(rect(25, 37, 33, 26, 5, fill=body, **OUTLINE))
    d.add(circle(41.5, 47, 3.5, fill=INK), rect(40, 48, 3, 8, 1, fill=INK))
    return d.sprite("itemicon_disable_border", s, s, "locked slot: dark square with a padlock")


def dimicon():
    d = Draw()
    d.add(rect(1.5, 1.5, FRAME - 3, FRAME - 3, 11, fill="#0d0805", fill_opacity=0.85))
    return d.sprite("dimicon", FRAME, FRAME, "dark rounded square laid over a disabled icon")


def lock_skill():
    d = Draw()
    s = 99
    blur = uid("bl")
    d.define(el("filter", el("feGaussianBlur", stdDeviation="3"), id=blur, x="-20%", y="-20%", width="140%",
                height="140%"))
    d.add(rect(6, 6, s - 12, s - 12, 14, fill="none", stroke="#ffd54a", stroke_width=7, filter=f"url(#{blur})"))
    d.add(rect(6, 6, s - 12, s - 12, 14, fill="none", stroke=GOLD_LIGHT, stroke_width=3))
    return d.sprite("lock_skill", s, s, "selection highlight: glowing gold ring around a frame")


def sprites():
    out = [icon_gold(), icon_jade(), icon_jade2(), icon_energy2(), icon_lucky_gold(), icon_fb(), icon_friend(),
           icon_treasurebox(), icon_gear(), icon_tamagroup(), icon_material(), icon_guardian(), icon_mobile(),
           medal("icon_rank_gold", GOLD_LIGHT, GOLD, "#9a6a0c", RED, "arena gold league medal"),
           medal("icon_rank_silver", "#ffffff", SILVER, SILVER_DARK, SKY_DARK, "arena silver league medal"),
           medal("icon_rank_bronze", "#ffc89a", BRONZE, BRONZE_DARK, JADE_DARK, "arena bronze league medal"),
           icon_challenge(), icon_arrow(), star(), itemicon_disable(), dimicon(), lock_skill()]
    out += [icon_attribute(n) for n in sorted(ATTRIBUTES)]
    out += frames()
    import item_icons  # it draws with the helpers above
    out += item_icons.sprites()
    return out
