"""Clothing drawings of a human figure (torso, hip and the twelve limb pieces), each in its
slot's own frame as described in rig.py, and the shared helpers of the part drawings. One Outfit
record per clothing piece; the bare figure that the action movie draws in its slots uses the
same shapes in plain wood."""
from dataclasses import dataclass

from svg import circle, ellipse, fmt, g, line, path, rect, INK, GOLD, JADE, PARCH, PARCH_DARK, RED, SILVER_DARK, \
    WOOD, WOOD_DARK, WOOD_LIGHT

import rig

SKIN = "#f6dfc0"
SKIN_SHADE = "#d9b48e"
SKIN_FAR = "#dcb48c"  # skin on the far side of the body
OUT = dict(stroke=INK, stroke_width=2.5, stroke_linejoin="round")
THIN = dict(stroke=INK, stroke_width=1.5, stroke_linejoin="round", stroke_linecap="round")
FAR = 0.78  # how much darker the far limbs are


def shade(colour, k=FAR):
    """The colour darkened by k (or lightened, for k above 1)."""
    r, gg, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % tuple(min(255, int(c * k)) for c in (r, gg, b))


def capsule(length, w0, w1, **kw):
    """A limb from its joint (0, 0) down to (0, length), w0 wide at the joint and w1 at the end."""
    r0, r1 = w0 / 2, w1 / 2
    return path(f"M{fmt(-r0)},0 A{fmt(r0)},{fmt(r0)} 0 0 1 {fmt(r0)},0 L{fmt(r1)},{fmt(length)} "
                f"A{fmt(r1)},{fmt(r1)} 0 0 1 {fmt(-r1)},{fmt(length)} Z", **kw)


@dataclass
class Outfit:
    """Colours and cut of one clothing piece (front side; the far limbs are shaded)."""
    top: str  # tunic, coat or robe
    trim: str  # collar, hems and pattern
    sleeve: str
    pants: str
    sash: str
    wraps: str  # shin wraps
    shoe: str
    guard: str | None = None  # forearm guard; None leaves the forearm bare
    glove: str | None = None  # None leaves the hand bare
    pattern: str | None = None  # over the torso: "quilt", "scales", "fur", "ribs", "hex", "ribbed", "plates" or "leaves"
    skirt: str | None = None  # below the sash: "hakama", "robe" or "coat"
    capelet: str | None = None  # a short cape over the shoulders, in this colour
    wide_sleeves: bool = False


def _pattern(o, h):
    parts = []
    if o.pattern == "quilt":
        for y in range(-46, 0, 9):
            parts.append(line(-18, y, 18, y + 4, stroke=INK, stroke_width=1.2, stroke_opacity=0.35))
        for x in (-8, 6):
            parts.append(line(x, -h + 4, x + 2, 0, stroke=INK, stroke_width=1.2, stroke_opacity=0.35))
    elif o.pattern == "scales":
        for row, y in enumerate(range(-44, -2, 9)):
            for x in range(-16 + (row % 2) * 5, 18, 10):
                parts.append(path(f"M{x - 4},{y} A4,4 0 0 0 {x + 4},{y}", fill="none", stroke=o.trim,
                                  stroke_width=1.3, stroke_opacity=0.7))
    elif o.pattern == "ribs":
        parts.append(line(6, -50, 6, -12, stroke=o.trim, stroke_width=3, stroke_linecap="round"))
        for y in range(-46, -12, 8):
            parts.append(path(f"M6,{y} Q-6,{y - 2} -16,{y + 4}", fill="none", stroke=o.trim, stroke_width=2.6,
                              stroke_linecap="round"))
    elif o.pattern == "hex":
        for x, y in ((-8, -40), (8, -30), (-6, -16), (10, -10)):
            pts = " ".join(f"{x + 4 * c},{y + 4 * s}" for c, s in ((1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0),
                                                                   (-0.5, -0.87), (0.5, -0.87)))
            parts.append(f'<polygon points="{pts}" fill="none" stroke="{o.trim}" stroke-width="1.4"/>')
    elif o.pattern == "plates":
        # Laced armour plates in rows.
        for y in range(-48, -2, 10):
            parts.append(line(-19, y, 20, y, stroke=INK, stroke_width=1.6, stroke_opacity=0.6))
            for x in (-10, 2, 14):
                parts.append(circle(x, y + 5, 1.3, fill=o.trim))
    elif o.pattern == "leaves":
        # A mantle of leaves sewn over the chest.
        for x, y, a in ((-12, -44, -30), (0, -48, 0), (12, -44, 30), (-6, -36, -10), (8, -34, 20)):
            parts.append(path(f"M{x},{y} q-5,8 0,15 q5,-7 0,-15 Z", fill=o.trim, stroke=INK, stroke_width=1,
                              transform=f"rotate({a} {x} {y})"))
    elif o.pattern == "ribbed":
        for x in (-12, -2, 8):
            parts.append(path(f"M{x},{-h + 4} Q{x + 4},{-h / 2} {x},0", fill="none", stroke=INK, stroke_width=1.4,
                              stroke_opacity=0.35))
    return parts


def body(o):
    w0, w1, h = 21, 19, rig.TORSO
    outline = (f"M{-w0},2 L{-w1},{-h + 10} Q{-w1},{-h} {-w1 + 9},{-h} L{w1 - 9},{-h} Q{w1},{-h} {w1},{-h + 10} "
               f"L{w0},2 Z")
    parts = [path(outline, fill=o.top, **OUT)] + _pattern(o, h)
    if o.pattern == "fur":
        # A ragged fur collar over the shoulders.
        fur = " ".join(f"L{x},{y}" for x, y in ((-22, -44), (-16, -40), (-10, -46), (-2, -40), (6, -46), (12, -40),
                                                (20, -44), (22, -54), (12, -62), (-12, -62), (-22, -54)))
        parts.append(path(f"M-22,-54 {fur} Z", fill=o.trim, **OUT))
    else:
        collar = f"M-7,{-h + 1} Q3,{-h + 18} 17,-24"
        parts.append(path(collar, fill="none", stroke=INK, stroke_width=8, stroke_linecap="round"))
        parts.append(path(collar, fill="none", stroke=o.trim, stroke_width=4.5, stroke_linecap="round"))
    if o.capelet:
        parts.append(path(f"M-23,-30 Q-24,{-h - 4} 0,{-h - 3} Q24,{-h - 4} 23,-30 Q12,-24 0,-27 Q-12,-24 -23,-30 Z",
                          fill=o.capelet, **OUT))
        parts.append(path("M-21,-33 Q0,-26 21,-33", fill="none", stroke=o.trim, stroke_width=3))
    parts.append(path(f"M{-w0 + 3},0 L{-w1 + 3},{-h + 12}", fill="none", stroke=INK, stroke_width=1.5,
                      stroke_opacity=0.3))
    return g(*parts)


def hip(o):
    parts = []
    if o.skirt == "hakama":
        parts.append(path("M-23,-2 L23,-2 L27,24 Q0,30 -27,24 Z", fill=o.pants, **OUT))
        parts.append(line(0, 2, 0, 26, stroke=INK, stroke_width=1.2, stroke_opacity=0.5))
    elif o.skirt == "robe":
        parts.append(path("M-22,-2 L22,-2 L29,42 Q0,48 -29,42 Z", fill=o.top, **OUT))
        parts.append(path("M10,-2 L16,44", fill="none", stroke=o.trim, stroke_width=3))
    elif o.skirt == "coat":
        parts.append(path("M-22,-2 L21,-2 L20,20 Q6,26 -6,24 L-30,36 L-28,20 Z", fill=o.top, **OUT))
        parts.append(path("M20,-2 L19,20", fill="none", stroke=o.trim, stroke_width=3))
    else:
        parts.append(path("M-21,-2 L21,-2 L22,14 Q0,19 -22,14 Z", fill=o.pants, **OUT))
    parts.append(rect(-22, -8, 44, 11, 4, fill=o.sash, **OUT))
    # The knot at the front with two short tails.
    parts.append(path("M17,0 L25,13 L20,14 L14,2 Z", fill=o.sash, **THIN))
    parts.append(path("M14,1 L17,15 L12,15 L10,2 Z", fill=o.sash, **THIN))
    parts.append(ellipse(16, -3, 5, 5.5, fill=o.sash, **THIN))
    return g(*parts)


def upperarm(o, k=1.0):
    c = shade(o.sleeve, k)
    if o.wide_sleeves:
        return g(path(f"M-8.5,0 A8.5,8.5 0 0 1 8.5,0 L12,{rig.UPPER_ARM} L-14,{rig.UPPER_ARM + 6} Z", fill=c, **OUT),
                 path(f"M-14,{rig.UPPER_ARM + 6} L12,{rig.UPPER_ARM}", fill="none", stroke=o.trim, stroke_width=3,
                      stroke_linecap="round"))
    return g(capsule(rig.UPPER_ARM, 17, 14, fill=c, **OUT),
             path("M-7,26 Q0,30 7,26", fill="none", stroke=o.trim, stroke_width=3, stroke_linecap="round"))


def lowerarm(o, k=1.0):
    parts = [capsule(rig.FOREARM - 4, 13, 11, fill=SKIN_FAR if k != 1 else SKIN, **OUT)]
    if o.guard:
        parts.append(rect(-7.5, 9, 15, 17, 4, fill=shade(o.guard, k), **OUT))
        parts.append(line(-4, 13, 4, 13, stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.45))
    return g(*parts)


def hand(o, k=1.0):
    c = shade(o.glove, k) if o.glove else (SKIN_FAR if k != 1 else SKIN)
    return g(circle(0, 0, 8.5, fill=c, **OUT),
             path("M2,-5 Q6,-1 2,4", fill="none", stroke=INK, stroke_width=1.3, stroke_opacity=0.55))


def upperleg(o, k=1.0):
    return capsule(rig.THIGH, 20, 17, fill=shade(o.pants, k), **OUT)


def lowerleg(o, k=1.0):
    parts = [capsule(rig.SHIN, 17, 13, fill=shade(o.pants, k), **OUT),
             path(f"M-7.5,20 L7,20 L6.5,{rig.SHIN} L-6.5,{rig.SHIN} Z", fill=shade(o.wraps, k), **OUT)]
    for y in (25, 31, 37):
        parts.append(line(-6.5, y + 2, 6.5, y - 1, stroke=INK, stroke_width=1.2, stroke_opacity=0.5))
    return g(*parts)


def foot(o, k=1.0):
    sole = rig.ANKLE_HEIGHT - 1  # the outline's outer edge then meets the ground
    return g(path(f"M-8,-3 L-9,{sole - 2} Q-9,{sole} -6,{sole} L19,{sole} Q23,{sole} 22,{sole - 4} "
                  f"Q20,0 9,-2 Z", fill=shade(o.shoe, k), **OUT),
             line(-7, sole - 3, 20, sole - 3, stroke=INK, stroke_width=1.2, stroke_opacity=0.4))


CLOTHING_PARTS = ["body", "hip", "l_foot", "l_hand", "l_lowerarm", "l_lowerleg", "l_upperarm", "l_upperleg",
                  "r_foot", "r_hand", "r_lowerarm", "r_lowerleg", "r_upperarm", "r_upperleg"]


def clothing_parts(o):
    """The 14 clothing part drawings of an outfit, by part name."""
    drawn = {"body": body(o), "hip": hip(o)}
    for side, k in (("l", FAR), ("r", 1.0)):
        drawn.update({f"{side}_foot": foot(o, k), f"{side}_hand": hand(o, k), f"{side}_lowerarm": lowerarm(o, k),
                      f"{side}_lowerleg": lowerleg(o, k), f"{side}_upperarm": upperarm(o, k),
                      f"{side}_upperleg": upperleg(o, k)})
    return drawn


# Gear number -> (name, outfit).
OUTFITS = {
    10001: ("Village Tunic", Outfit(top="#4d63a8", trim=PARCH, sleeve="#4d63a8", pants="#2e3c70", sash=RED,
                                    wraps=PARCH, shoe=WOOD)),
    10002: ("Padded Tunic", Outfit(top="#7d8a3c", trim="#d8c48a", sleeve="#8a8f96", pants="#4f4a3e", sash=WOOD,
                                   wraps=PARCH_DARK, shoe=WOOD_DARK, guard=WOOD_LIGHT, pattern="quilt")),
    10003: ("Rough Vest", Outfit(top="#6a4a2c", trim="#b08a5a", sleeve=SKIN, pants="#5a4a38", sash="#3a2a1c",
                                 wraps="#b08a5a", shoe="#3a2a1c", guard="#6a4a2c")),
    10004: ("Bandit Coat", Outfit(top="#4a4a52", trim="#8c2215", sleeve="#4a4a52", pants="#2e2a28", sash="#8c2215",
                                  wraps="#8a8070", shoe=INK, guard="#3a2a1c", skirt="coat")),
    10005: ("Clan Armor", Outfit(top="#a8321e", trim=GOLD, sleeve="#2e2a36", pants="#2e2a36", sash=INK,
                                 wraps="#8a8070", shoe=INK, guard="#a8321e", glove="#3a2a1c", pattern="plates",
                                 skirt="hakama")),
    10006: ("Spirit Robe", Outfit(top="#5a7a4a", trim="#9ac86a", sleeve="#5a7a4a", pants="#3a4a30", sash="#c9a071",
                                  wraps="#c9b79a", shoe=WOOD_DARK, guard="#7b4a26", pattern="leaves", skirt="robe",
                                  wide_sleeves=True)),
    10017: ("Tessaroc Coat", Outfit(top="#8c2a1e", trim=GOLD, sleeve="#8c2a1e", pants="#2b2230", sash=INK,
                                    wraps="#c9b79a", shoe=INK, guard=SILVER_DARK, skirt="coat")),
    10027: ("Wolf Pelt", Outfit(top="#7a5232", trim="#9a9ca4", sleeve="#9a9ca4", pants="#4a3624", sash="#3a2a1c",
                                wraps="#9a9ca4", shoe="#3a2a1c", guard="#5a3c22", pattern="fur")),
    10041: ("Serpent Kimono", Outfit(top="#5b2f7a", trim=GOLD, sleeve="#5b2f7a", pants="#2a1f3a", sash=JADE,
                                     wraps="#c9b7d9", shoe=INK, guard=SILVER_DARK, glove="#3a2a4a", pattern="scales",
                                     skirt="hakama")),
    10049: ("Hex Robe", Outfit(top="#2e2238", trim="#b07ad8", sleeve="#2e2238", pants="#1d1624", sash="#b07ad8",
                               wraps="#5a4a6a", shoe=INK, pattern="hex", skirt="robe", wide_sleeves=True)),
    10073: ("Sage Robe", Outfit(top="#ece4cf", trim="#34477a", sleeve="#ece4cf", pants="#8a8272", sash="#34477a",
                                wraps="#d8cfb8", shoe=WOOD_DARK, skirt="robe", wide_sleeves=True)),
    10074: ("Healer Robe", Outfit(top="#f6f3ea", trim="#35b57b", sleeve="#f6f3ea", pants="#a8b8a8", sash="#35b57b",
                                  wraps="#e4e0d4", shoe=WOOD, skirt="robe", wide_sleeves=True)),
    10088: ("Wanderer Hakama", Outfit(top="#8a6a44", trim=PARCH, sleeve="#8a6a44", pants="#5c5f66", sash=INK,
                                      wraps=PARCH, shoe=WOOD_DARK, skirt="hakama")),
    10089: ("Swallow Hakama", Outfit(top="#26325a", trim="#ffffff", sleeve="#26325a", pants="#15151c", sash="#5aa2e0",
                                     wraps="#c8d4ea", shoe=INK, guard=SILVER_DARK, skirt="hakama")),
    10095: ("Pumpkin Cloak", Outfit(top="#4f6b2a", trim="#a8501a", sleeve="#4f6b2a", pants="#3a2a1c", sash="#a8501a",
                                    wraps="#d8a050", shoe="#3a2a1c", pattern="ribbed", capelet="#e8842c")),
    10096: ("Tailcoat of Bones", Outfit(top="#1d1620", trim="#f1ead8", sleeve="#1d1620", pants="#2a2230",
                                        sash="#8c2215", wraps="#f1ead8", shoe=INK, glove="#f1ead8", pattern="ribs",
                                        skirt="coat")),
}

# The bare figure the action movie draws in its slots: a plain wooden training dummy.
BARE = Outfit(top="#c9a071", trim="#b08656", sleeve="#c9a071", pants="#b08656", sash="#9a7048", wraps="#c9a071",
              shoe="#9a7048", glove="#c9a071")
