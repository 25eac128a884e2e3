"""Weapon icons (the "weapon" sheets): every weapon lies on the diagonal from bottom left to top
right, point up. Its kind comes from its name (kunai, knife, blade, sword, rod, katana, nodachi,
scythe, cane, fang), its metal and trim from its rarity, small details from the record itself."""
from icon_kit import (C, OUTLINE, SIZE, THIN, darker, finish_words, fittings, glow, lighter, rng, sparkles,
                      steel)
from svg import (Draw, circle, ellipse, fmt, g, line, path, rect, BONE, BONE_DARK, FUR, FUR_DARK, GOLD,
                 INDIGO, INK, JADE, RED, RED_DARK, RUST, RUST_DARK, SKY, SKY_DARK, VIOLET, VIOLET_DARK,
                 VIOLET_LIGHT, WOOD, WOOD_DARK, WOOD_LIGHT, TEAL_LIGHT, SHADOW, SHADOW_DARK)


def _metal(d, colours, across=True):
    light, mid, dark = colours
    return d.lin([(0, light), (0.55, mid), (1, dark)], x1=0, y1=0, x2=1 if across else 0, y2=0 if across else 1)


def _grip(d, y0, y1, w, cloth, crossings=4):
    """A cloth-wrapped grip from y0 to y1 with diamond crossings."""
    parts = [rect(-w / 2, y0, w, y1 - y0, 1.5, fill=cloth, **OUTLINE)]
    step = (y1 - y0) / crossings
    for i in range(crossings):
        a = y0 + i * step
        parts.append(path(f"M{fmt(-w / 2)},{fmt(a)} L{fmt(w / 2)},{fmt(a + step)} M{fmt(w / 2)},{fmt(a)} "
                          f"L{fmt(-w / 2)},{fmt(a + step)}", stroke=lighter(cloth, 0.45), stroke_width=1.2))
    return g(*parts)


def _ring(cy, r, colours):
    light, mid, dark = colours
    return g(circle(0, cy, r, fill="none", stroke=INK, stroke_width=5.5),
             circle(0, cy, r, fill="none", stroke=mid, stroke_width=2.8),
             path(f"M{fmt(-r * 0.7)},{fmt(cy - r * 0.7)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(r * 0.2)},{fmt(cy - r)}",
                  fill="none", stroke=light, stroke_width=1.2))


def kunai(d, rarity, r):
    blade = _metal(d, steel(rarity))
    if rarity >= 3:
        blade = _metal(d, (lighter(SKY, 0.7), lighter(SKY, 0.2), SKY_DARK))
    parts = [path("M0,-37 C6,-26 8,-14 5,-4 L-5,-4 C-8,-14 -6,-26 0,-37 Z", fill=blade, **OUTLINE),
             line(0, -33, 0, -6, stroke=darker(steel(rarity)[1], 0.3), stroke_width=1.3),
             rect(-6.5, -5, 13, 4, 1.5, fill=_metal(d, fittings(rarity)), **THIN),
             _grip(d, -1, 19, 5.5, [RED_DARK, INDIGO, WOOD][r.randrange(3)] if rarity < 3 else RED),
             _ring(25, 5.2, fittings(rarity + 1))]
    return g(*parts)


def knife(d, rarity, r):
    blade = _metal(d, steel(rarity))
    return g(path("M2,-34 C10,-24 10,-10 5,0 L-4,0 L-4,-6 C0,-14 1,-24 2,-34 Z", fill=blade, **OUTLINE),
             path("M3,-30 C8,-21 8,-10 4,-3", fill="none", stroke="#ffffff", stroke_width=1.2, stroke_opacity=0.6),
             path("M-8,0 L8,0 L6,4 L-6,4 Z", fill=_metal(d, fittings(rarity)), **THIN),
             rect(-3.5, 4, 7, 22, 3, fill=_metal(d, (WOOD_LIGHT, WOOD, WOOD_DARK)), **OUTLINE),
             line(-3.5, 11, 3.5, 11, stroke=WOOD_DARK, stroke_width=1.2),
             line(-3.5, 18, 3.5, 18, stroke=WOOD_DARK, stroke_width=1.2),
             circle(0, 28, 3.5, fill=_metal(d, fittings(rarity)), **THIN))


def blade(d, rarity, r, rusty=False):
    colours = (lighter(RUST, 0.35), RUST, RUST_DARK) if rusty else steel(rarity)
    parts = [path("M0,-37 L4.5,-30 L4.5,4 L-4.5,4 L-4.5,-30 Z", fill=_metal(d, colours), **OUTLINE)]
    if rusty:
        # Notches on the edge and patches of rust.
        for y in (-22, -10):
            parts.append(path(f"M4.5,{y} L2,{y + 2} L4.5,{y + 4}", fill=INK))
        parts.append(ellipse(-1.5, -16, 2, 4, fill=RUST_DARK, fill_opacity=0.6))
        parts.append(ellipse(1.5, -2, 1.6, 2.5, fill=RUST_DARK, fill_opacity=0.6))
    else:
        parts.append(line(0, -31, 0, 1, stroke=darker(colours[1], 0.25), stroke_width=1.2))
    parts.append(rect(-9, 4, 18, 4.5, 1.5, fill=_metal(d, fittings(rarity)), **THIN))
    parts.append(_grip(d, 8.5, 28, 5.5, WOOD_DARK if rusty else INDIGO, 3))
    parts.append(circle(0, 30.5, 3.2, fill=_metal(d, fittings(rarity)), **THIN))
    return g(*parts)


def sword(d, rarity, r, wrap=RED_DARK):
    parts = [path("M0,-38 L3.5,-32 L3.5,6 L-3.5,6 L-3.5,-32 Z", fill=_metal(d, steel(rarity)), **OUTLINE),
             line(1, -32, 1, 4, stroke="#ffffff", stroke_width=1.1, stroke_opacity=0.7),
             rect(-8.5, 6, 17, 4, 1, fill=_metal(d, fittings(rarity)), **THIN),
             rect(-4.5, 10, 9, 2.5, 0.5, fill=darker(fittings(rarity)[1], 0.2), stroke=INK, stroke_width=1),
             _grip(d, 12.5, 31, 5.5, wrap, 3),
             rect(-3.5, 31, 7, 4, 1.2, fill=_metal(d, fittings(rarity)), **THIN)]
    return g(*parts)


def tessaroc_blade(d, rarity, r):
    """A broad blade with a gold fuller and winged guard."""
    body = _metal(d, steel(rarity))
    return g(path("M0,-38 L7,-28 L6,4 L-6,4 L-7,-28 Z", fill=body, **OUTLINE),
             path("M0,-30 L2,-26 L2,0 L-2,0 L-2,-26 Z", fill=GOLD, stroke=INK, stroke_width=1),
             path("M-13,2 Q-7,8 0,6 Q7,8 13,2 L12,8 Q6,12 0,10 Q-6,12 -12,8 Z", fill=_metal(d, fittings(3)),
                  **THIN),
             circle(0, 8, 2.6, fill=RED, stroke=INK, stroke_width=1.2),
             _grip(d, 11, 29, 5.5, INDIGO, 3),
             path("M-4,29 L4,29 L0,36 Z", fill=_metal(d, fittings(3)), **THIN))


def fang_sword(d, rarity, r):
    """A blade with fang teeth along one edge and a fur tuft at the guard."""
    teeth = " ".join(f"L{fmt(4 + (3 if i % 2 == 0 else 0))},{fmt(-30 + i * 4.5)}" for i in range(8))
    body = _metal(d, (lighter(BONE, 0.3), BONE, BONE_DARK))
    return g(path(f"M0,-38 L4,-32 {teeth} L4,4 L-4,4 L-4,-32 Z", fill=body, **OUTLINE),
             line(-1, -30, -1, 1, stroke=BONE_DARK, stroke_width=1.2),
             path("M-10,4 Q-6,0 -2,5 Q0,1 3,5 Q6,0 10,4 Q8,11 0,12 Q-8,11 -10,4 Z",
                  fill=_metal(d, (lighter(FUR, 0.3), FUR, FUR_DARK)), **THIN),
             _grip(d, 11, 29, 5.5, WOOD_DARK, 3),
             circle(0, 31.5, 3.3, fill=_metal(d, fittings(rarity)), **THIN))


def rod(d, rarity, r):
    """A wooden rod crowned with a glowing spirit orb in a claw."""
    orb = d.rad([(0, "#ffffff"), (0.45, TEAL_LIGHT), (1, JADE)], cx=0.38, cy=0.32, r=0.7)
    halo = d.rad([(0, TEAL_LIGHT, 0.8), (1, TEAL_LIGHT, 0)], cx=0.5, cy=0.5, r=0.5)
    return g(circle(0, -27, 15, fill=halo),
             rect(-2.6, -20, 5.2, 57, 2, fill=_metal(d, (WOOD_LIGHT, WOOD, WOOD_DARK)), **OUTLINE),
             path("M-8,-22 Q-9,-31 -3,-36 M8,-22 Q9,-31 3,-36", fill="none", stroke=INK, stroke_width=4.5),
             path("M-8,-22 Q-9,-31 -3,-36 M8,-22 Q9,-31 3,-36", fill="none", stroke=fittings(rarity)[1],
                  stroke_width=2.2),
             circle(0, -27, 7.5, fill=orb, **OUTLINE),
             rect(-4.5, -18, 9, 4, 1.5, fill=_metal(d, fittings(rarity)), **THIN),
             line(-2.6, 8, 2.6, 12, stroke=WOOD_DARK, stroke_width=1.3),
             line(-2.6, 14, 2.6, 18, stroke=WOOD_DARK, stroke_width=1.3))


def katana(d, rarity, wrap, length=38, grip=14):
    """A curved katana, point up, the edge on the right."""
    body = _metal(d, steel(rarity))
    top, hilt = -length, length - grip - 10
    return g(path(f"M1,{top} C7,{top + 12} 6,{hilt - 8} 3.5,{hilt} L-3,{hilt} C-1,{hilt - 10} -1,{top + 14} "
                  f"1,{top} Z", fill=body, **OUTLINE),
             ellipse(0, hilt + 1.5, 6.5, 2.3, fill=_metal(d, fittings(rarity)), **THIN),
             _grip(d, hilt + 3.5, hilt + 3.5 + grip, 5, wrap, 3))


def twin_katana(d, rarity, r):
    return g(g(katana(d, rarity, INDIGO, 34, 12), transform="rotate(-28)"),
             g(katana(d, rarity, RED_DARK, 34, 12), transform="rotate(28) scale(-1,1)"))


def nodachi(d, rarity, r):
    """A very long, thin blade with a long grip: it reaches corner to corner."""
    body = _metal(d, steel(rarity))
    return g(path("M0.5,-42 C5,-28 5,2 3,14 L-2.5,14 C-1,2 -1,-28 0.5,-42 Z", fill=body, **OUTLINE),
             line(1.5, -34, 1.8, 10, stroke="#ffffff", stroke_width=1, stroke_opacity=0.7),
             ellipse(0, 15.5, 6, 2.2, fill=_metal(d, fittings(rarity)), **THIN),
             _grip(d, 17.5, 40, 4.6, SHADOW, 4))


def scythe(d, rarity, r):
    """A staff with a long curved blade hooking back over the top."""
    edge = _metal(d, (lighter(VIOLET_LIGHT, 0.3), VIOLET_LIGHT, VIOLET_DARK))
    return g(rect(-2.4, -26, 4.8, 62, 2, fill=_metal(d, (lighter(SHADOW, 0.3), SHADOW, SHADOW_DARK)), **OUTLINE),
             path("M1,-27 C-8,-33 -22,-30 -29,-13 C-21,-21 -10,-23 1,-19 Z", fill=edge, **OUTLINE),
             path("M-3,-27 C-10,-29 -18,-26 -24,-18", fill="none", stroke="#ffffff", stroke_width=1.2,
                  stroke_opacity=0.7),
             rect(-4, -29, 8, 6, 1.5, fill=_metal(d, fittings(rarity)), **THIN),
             circle(0, -26, 1.8, fill=VIOLET, stroke=INK, stroke_width=0.8),
             circle(0, 35, 3, fill=_metal(d, fittings(rarity)), **THIN))


def cane(d, rarity, r):
    """A slim walking cane with a crook handle, a gold cap and a gold tip."""
    shaft = _metal(d, (lighter(SHADOW, 0.35), SHADOW, SHADOW_DARK))
    gold = _metal(d, fittings(3))
    return g(path("M2.2,36 L2.2,-18 C2.2,-31 -14,-31 -14,-20 L-9.6,-20 C-9.6,-25 -2.2,-25 -2.2,-18 L-2.2,36 Z",
                  fill=shaft, **OUTLINE),
             rect(-3.5, -16, 7, 5, 1.5, fill=gold, **THIN),
             rect(-3, 32, 6, 5, 1.5, fill=gold, **THIN),
             circle(-11.8, -20, 2.6, fill=gold, **THIN),
             line(0.5, -10, 0.5, 30, stroke="#ffffff", stroke_width=1, stroke_opacity=0.35))


KINDS = [  # first word of the name that decides, and the drawing
    ("kunai", kunai), ("knife", knife), ("rusty", lambda d, rr, r: blade(d, rr, r, rusty=True)),
    ("tessaroc", tessaroc_blade), ("fang", fang_sword), ("rod", rod), ("twin", twin_katana),
    ("nodachi", nodachi), ("scythe", scythe), ("cane", cane), ("sword", sword), ("blade", blade),
]


def kind_of(name):
    words = name.lower()
    for key, draw in KINDS:
        if key in words:
            return key, draw
    return "sword", sword


LOOKS = {"rusty": "notched rusty blade", "tessaroc": "broad blade with a gold fuller", "fang": "fanged sword",
         "rod": "spirit rod with an orb", "twin": "twin crossed katanas", "nodachi": "long nodachi",
         "scythe": "scythe", "cane": "crook-handled cane", "sword": "straight sword", "blade": "short blade",
         "kunai": "kunai with a ring", "knife": "curved knife"}


def weapon_icon(record):
    name, rarity = record["name"], int(record.get("rarity", 1))
    key, draw = kind_of(name)
    key = LOOKS.get(key, key)
    r = rng(record["icon"], name)
    d = Draw()
    d.add(glow(d, rarity))
    d.add(g(draw(d, rarity, r), transform=f"translate({C},{C}) rotate(45)"))
    d.add(sparkles(rarity, ((52, 12), (12, 48))))
    return d.sprite(record["icon"], SIZE, SIZE, f"{name}: {key} on the diagonal, {finish_words(rarity)}")
