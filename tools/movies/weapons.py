"""Weapon drawings, in the hand's frame: the fist is the origin and the weapon points along +x
(a blade ahead of the fist, a pommel or ring behind it). WEAPONS maps a gear number to its name
and its right-hand and left-hand drawings (None: that hand holds nothing)."""
from svg import circle, ellipse, g, line, path, rect, INK, GOLD, GOLD_LIGHT, JADE, JADE_LIGHT, PARCH, RED, SILVER, \
    SILVER_DARK, WOOD, WOOD_DARK

from parts import OUT, THIN, shade


RUST = ("#e0b090", "#b0704a", "#6a3a22")
BLUED = ("#e8f0ff", "#8aa0c0", "#3c4a66")


def steel(d, tone=None):
    light, mid, dark = tone or ("#ffffff", SILVER, SILVER_DARK)
    return d.lin([(0, light), (0.55, mid), (1, dark)])


def kunai(d, k=1.0, tone=None, wrap=WOOD_DARK):
    """A kunai: ring pommel behind the fist, a leaf blade ahead."""
    return g(circle(-17, 0, 4.5, fill="none", stroke=INK, stroke_width=4.5),
             circle(-17, 0, 4.5, fill="none", stroke=SILVER_DARK, stroke_width=2),
             rect(-13, -2.8, 19, 5.6, 2, fill=shade(wrap, k), **THIN),
             path("M6,0 L13,-6 L40,0 L13,6 Z", fill=steel(d, tone), **OUT),
             line(9, 0, 36, 0, stroke=SILVER_DARK, stroke_width=1.2))


def tempered_kunai(d, k=1.0):
    """A kunai of forge-blued steel with a red grip."""
    return kunai(d, k, BLUED, RED)


def knife(d, k=1.0):
    """A bandit's short curved knife."""
    return g(rect(-12, -3.2, 20, 6.4, 2.5, fill=shade("#4a3624", k), **THIN),
             rect(7, -6, 4, 12, 1.5, fill=SILVER_DARK, **THIN),
             path("M11,-4 L40,-8 Q50,-8 52,-2 Q40,2 11,4 Z", fill=steel(d), **OUT))


def katana(d, k=1.0, length=96, hilt="#2b2036"):
    """A katana: wrapped hilt, round guard, a long gently curved blade."""
    parts = [rect(-16, -3.6, 28, 7.2, 2.5, fill=shade(hilt, k), **THIN)]
    for x in (-12, -6, 0, 6):
        parts.append(path(f"M{x},-3.4 L{x + 3},3.4 M{x + 3},-3.4 L{x},3.4", fill="none", stroke=GOLD_LIGHT,
                          stroke_width=1, stroke_opacity=0.7))
    tip = 16 + length
    parts += [ellipse(13, 0, 3, 8, fill=GOLD, **THIN),
              path(f"M16,-3 L{tip - 10},-9 Q{tip - 2},-9 {tip},-6 Q{tip - 6},-3 {tip - 10},-2 L16,3 Z", fill=steel(d),
                   **OUT),
              path(f"M18,1 L{tip - 10},-4", fill="none", stroke=SILVER_DARK, stroke_width=1.2)]
    return g(*parts)


def nodachi(d, k=1.0):
    """The long field sword: a katana half as long again."""
    return katana(d, k, length=132)


def clan_sword(d, k=1.0):
    """The clan's sword: a katana with a red hilt."""
    return katana(d, k, length=86, hilt="#8c2215")


def broad_blade(d, k=1.0, tone=None, tassel=True):
    """A straight double-edged blade with a square guard and a red tassel on the pommel."""
    parts = [path("M-22,0 C-28,4 -30,12 -26,18", fill="none", stroke=RED, stroke_width=3,
                  stroke_linecap="round")] if tassel else []
    return g(*parts,
             rect(-16, -3.5, 26, 7, 2, fill=shade(WOOD_DARK, k), **THIN),
             rect(8, -10, 6, 20, 1.5, fill=GOLD if tassel else SILVER_DARK, **THIN),
             path("M14,-6 L78,-5 L90,0 L78,5 L14,6 Z", fill=steel(d, tone), **OUT),
             line(16, 0, 84, 0, stroke=SILVER_DARK, stroke_width=1.4))


def rusty_blade(d, k=1.0):
    return broad_blade(d, k, RUST, tassel=False)


def fang_sword(d, k=1.0):
    """A heavy sword with a toothed back edge."""
    teeth = " ".join(f"L{x},{-8 if i % 2 else -12}" for i, x in enumerate(range(20, 76, 7)))
    return g(rect(-16, -3.5, 28, 7, 2, fill=shade("#4a3624", k), **THIN),
             ellipse(13, 0, 3, 9, fill=SILVER_DARK, **THIN),
             path(f"M16,-6 {teeth} L84,-6 L92,2 L76,7 L16,6 Z", fill=steel(d), **OUT),
             circle(-19, 0, 4, fill="#9a9ca4", **THIN))


def scythe(d, k=1.0):
    """A warlock's scythe: a long dark shaft through the fist, a hooked blade at its head."""
    return g(rect(-44, -3, 150, 6, 3, fill=shade("#3a2a3a", k), **OUT),
             circle(-46, 0, 5, fill="#b07ad8", **THIN),
             path("M100,-2 C110,-28 84,-50 52,-52 C78,-40 90,-24 92,-2 Z", fill=steel(d), **OUT),
             rect(96, -5, 10, 10, 2, fill=GOLD, **THIN))


def cane(d, k=1.0):
    """A gentleman's walking cane with a silver knob."""
    return g(rect(-6, -2.6, 78, 5.2, 2.6, fill=shade("#1d1620", k), **OUT),
             circle(-8, 0, 6, fill=SILVER, **OUT),
             rect(70, -3.2, 8, 6.4, 1.5, fill=GOLD, **THIN))


def spirit_rod(d, k=1.0):
    """A gnarled rod of the wilds: a crooked wooden shaft, a jade orb caught in its head, a charm."""
    shaft = "M-40,1 C-20,-3 0,3 20,-1 C40,-4 60,3 80,-2"
    return g(path(shaft, fill="none", stroke=INK, stroke_width=8, stroke_linecap="round"),
             path(shaft, fill="none", stroke=shade(WOOD, k), stroke_width=5, stroke_linecap="round"),
             path("M78,-2 C86,-16 100,-12 98,0 C100,12 86,14 80,4", fill="none", stroke=INK, stroke_width=6,
                  stroke_linecap="round"),
             path("M78,-2 C86,-16 100,-12 98,0 C100,12 86,14 80,4", fill="none", stroke=shade(WOOD, k), stroke_width=3.5,
                  stroke_linecap="round"),
             circle(89, -1, 7, fill=JADE, **THIN), circle(87, -3, 2.4, fill=JADE_LIGHT),
             line(70, 0, 68, 14, stroke=INK, stroke_width=1.4), rect(63, 14, 10, 13, 2, fill=PARCH, **THIN),
             path("M66,18 l4,0 M66,22 l4,0", stroke=RED, stroke_width=1.4))


# Gear number -> (name, right hand, left hand or None).
WEAPONS = {
    10001: ("Training Kunai", kunai, None),
    10002: ("Tempered Kunai", tempered_kunai, None),
    10003: ("Rusty Blade", rusty_blade, None),
    10004: ("Bandit Knife", knife, None),
    10005: ("Clan Sword", clan_sword, None),
    10006: ("Spirit Rod", spirit_rod, None),
    10013: ("Tessaroc Blade", broad_blade, None),
    10016: ("Wolf Fang Sword", fang_sword, None),
    10044: ("Twin Heaven Katana", katana, katana),
    10045: ("Drying Pole Nodachi", nodachi, None),
    10052: ("Warlock Scythe", scythe, None),
    10053: ("Gentleman Cane", cane, None),
}
