"""The part drawings of a human figure: heads (face and hair, and what hangs behind the head),
clothing (torso, hip and the twelve limb pieces) and weapons, each drawn in its slot's own
frame as described in rig.py. One style record per gear piece; the bare figure that the action
movie draws in its slots uses the same shapes in plain wood."""
from dataclasses import dataclass

from svg import circle, ellipse, fmt, g, line, path, poly, rect, INK, GOLD, GOLD_DARK, GOLD_LIGHT, JADE, JADE_DARK, \
    PARCH, PARCH_DARK, RED, RED_DARK, SILVER, SILVER_DARK, WOOD, WOOD_DARK, WOOD_LIGHT

import rig

SKIN = "#f6dfc0"
SKIN_SHADE = "#d9b48e"
SKIN_FAR = "#dcb48c"  # skin on the far side of the body
OUT = dict(stroke=INK, stroke_width=2.5, stroke_linejoin="round")
THIN = dict(stroke=INK, stroke_width=1.5, stroke_linejoin="round", stroke_linecap="round")

# The head circle in the head's frame (the neck is the origin).
HEAD_C = (4.0, -31.0)
HEAD_R = 29.0


def shade(colour, k=0.78):
    """The colour darkened, for the limbs on the far side of the body."""
    r, gg, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * k), int(gg * k), int(b * k))


def capsule(length, w0, w1, **kw):
    """A limb from its joint (0, 0) down to (0, length), w0 wide at the joint and w1 at the end."""
    r0, r1 = w0 / 2, w1 / 2
    return path(f"M{fmt(-r0)},0 A{fmt(r0)},{fmt(r0)} 0 0 1 {fmt(r0)},0 L{fmt(r1)},{fmt(length)} "
                f"A{fmt(r1)},{fmt(r1)} 0 0 1 {fmt(-r1)},{fmt(length)} Z", **kw)


# ---------------------------------------------------------------- clothing


@dataclass
class Outfit:
    """Colours and trims of one clothing piece (front side; the far side is shaded)."""
    top: str  # tunic or kimono
    trim: str  # collar and hems
    sleeve: str
    pants: str
    sash: str
    wraps: str  # shin wraps
    shoe: str
    guard: str | None = None  # forearm guard; None leaves the forearm bare
    glove: str | None = None  # None leaves the hand bare
    pattern: str | None = None  # "quilt" or "scales" over the tunic
    skirt: bool = False  # a hakama-like flare over the hip


def body(o, k=1.0):
    top = shade(o.top, k) if k != 1 else o.top
    w0, w1, h = 21, 19, rig.TORSO
    outline = (f"M{-w0},2 L{-w1},{-h + 10} Q{-w1},{-h} {-w1 + 9},{-h} L{w1 - 9},{-h} Q{w1},{-h} {w1},{-h + 10} "
               f"L{w0},2 Z")
    parts = [path(outline, fill=top, **OUT)]
    if o.pattern == "quilt":
        for y in range(-46, 0, 9):
            parts.append(line(-w0 + 3, y, w0 - 3, y + 4, stroke=INK, stroke_width=1.2, stroke_opacity=0.35))
        for x in (-8, 6):
            parts.append(line(x, -h + 4, x + 2, 0, stroke=INK, stroke_width=1.2, stroke_opacity=0.35))
    elif o.pattern == "scales":
        for row, y in enumerate(range(-44, -2, 9)):
            for x in range(-16 + (row % 2) * 5, 18, 10):
                parts.append(path(f"M{x - 4},{y} A4,4 0 0 0 {x + 4},{y}", fill="none", stroke=o.trim,
                                  stroke_width=1.3, stroke_opacity=0.7))
    # The crossed collar: a band from the back of the neck down to the front.
    collar = f"M-7,{-h + 1} Q3,{-h + 18} 17,-24"
    parts.append(path(collar, fill="none", stroke=INK, stroke_width=8, stroke_linecap="round"))
    parts.append(path(collar, fill="none", stroke=o.trim, stroke_width=4.5, stroke_linecap="round"))
    # Shoulder seam, a shade on the back edge.
    parts.append(path(f"M{-w0 + 3},0 L{-w1 + 3},{-h + 12}", fill="none", stroke=INK, stroke_width=1.5,
                      stroke_opacity=0.3))
    return g(*parts)


def hip(o):
    parts = []
    if o.skirt:
        parts.append(path("M-23,-2 L23,-2 L27,24 Q0,30 -27,24 Z", fill=o.pants, **OUT))
        parts.append(line(0, 2, 0, 26, stroke=INK, stroke_width=1.2, stroke_opacity=0.5))
    else:
        parts.append(path("M-21,-2 L21,-2 L22,14 Q0,19 -22,14 Z", fill=o.pants, **OUT))
    parts.append(rect(-22, -8, 44, 11, 4, fill=o.sash, **OUT))
    # The knot at the front with two short tails.
    parts.append(path("M17,0 L25,13 L20,14 L14,2 Z", fill=o.sash, **THIN))
    parts.append(path("M14,1 L17,15 L12,15 L10,2 Z", fill=o.sash, **THIN))
    parts.append(ellipse(16, -3, 5, 5.5, fill=o.sash, **THIN))
    return g(*parts)


def upperarm(o, k=1.0):
    c = shade(o.sleeve, k) if k != 1 else o.sleeve
    return g(capsule(rig.UPPER_ARM, 17, 14, fill=c, **OUT),
             path("M-7,26 Q0,30 7,26", fill="none", stroke=o.trim, stroke_width=3, stroke_linecap="round"))


def lowerarm(o, k=1.0):
    skin = SKIN_FAR if k != 1 else SKIN
    parts = [capsule(rig.FOREARM - 4, 13, 11, fill=skin, **OUT)]
    if o.guard:
        c = shade(o.guard, k) if k != 1 else o.guard
        parts.append(rect(-7.5, 9, 15, 17, 4, fill=c, **OUT))
        parts.append(line(-4, 13, 4, 13, stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.45))
    return g(*parts)


def hand(o, k=1.0):
    if o.glove:
        c = shade(o.glove, k) if k != 1 else o.glove
    else:
        c = SKIN_FAR if k != 1 else SKIN
    return g(circle(0, 0, 8.5, fill=c, **OUT),
             path("M2,-5 Q6,-1 2,4", fill="none", stroke=INK, stroke_width=1.3, stroke_opacity=0.55))


def upperleg(o, k=1.0):
    c = shade(o.pants, k) if k != 1 else o.pants
    return capsule(rig.THIGH, 20, 17, fill=c, **OUT)


def lowerleg(o, k=1.0):
    c = shade(o.pants, k) if k != 1 else o.pants
    wraps = shade(o.wraps, k) if k != 1 else o.wraps
    parts = [capsule(rig.SHIN, 17, 13, fill=c, **OUT),
             path(f"M-7.5,20 L7,20 L6.5,{rig.SHIN} L-6.5,{rig.SHIN} Z", fill=wraps, **OUT)]
    for y in (25, 31, 37):
        parts.append(line(-6.5, y + 2, 6.5, y - 1, stroke=INK, stroke_width=1.2, stroke_opacity=0.5))
    return g(*parts)


def foot(o, k=1.0):
    c = shade(o.shoe, k) if k != 1 else o.shoe
    sole = rig.ANKLE_HEIGHT
    return g(path(f"M-8,-3 L-9,{sole - 2} Q-9,{sole} -6,{sole} L19,{sole} Q23,{sole} 22,{sole - 4} "
                  f"Q20,0 9,-2 Z", fill=c, **OUT),
             line(-7, sole - 3, 20, sole - 3, stroke=INK, stroke_width=1.2, stroke_opacity=0.4))


def clothing_parts(o):
    """The 14 clothing part drawings of an outfit, by part name."""
    far = 0.78
    return {
        "body": body(o), "hip": hip(o),
        "l_foot": foot(o, far), "l_hand": hand(o, far), "l_lowerarm": lowerarm(o, far),
        "l_lowerleg": lowerleg(o, far), "l_upperarm": upperarm(o, far), "l_upperleg": upperleg(o, far),
        "r_foot": foot(o), "r_hand": hand(o), "r_lowerarm": lowerarm(o),
        "r_lowerleg": lowerleg(o), "r_upperarm": upperarm(o), "r_upperleg": upperleg(o),
    }


CLOTHING_PARTS = ["body", "hip", "l_foot", "l_hand", "l_lowerarm", "l_lowerleg", "l_upperarm", "l_upperleg",
                  "r_foot", "r_hand", "r_lowerarm", "r_lowerleg", "r_upperarm", "r_upperleg"]

OUTFITS = {
    # Village Tunic: the school's indigo tunic with a red sash.
    10001: ("Village Tunic", Outfit(top="#4d63a8", trim="#f4e4c1", sleeve="#4d63a8", pants="#2e3c70", sash=RED,
                                    wraps=PARCH, shoe=WOOD, guard=None)),
    # Padded Tunic: an olive quilted vest over grey sleeves, leather guards.
    10002: ("Padded Tunic", Outfit(top="#7d8a3c", trim="#d8c48a", sleeve="#8a8f96", pants="#4f4a3e", sash=WOOD,
                                   wraps=PARCH_DARK, shoe=WOOD_DARK, guard=WOOD_LIGHT, pattern="quilt")),
    # Serpent Kimono: deep violet with jade scales and gold trim over a dark flared hakama.
    10041: ("Serpent Kimono", Outfit(top="#5b2f7a", trim=GOLD, sleeve="#5b2f7a", pants="#2a1f3a", sash=JADE,
                                     wraps="#c9b7d9", shoe=INK, guard=SILVER_DARK, glove="#3a2a4a", pattern="scales",
                                     skirt=True)),
}

# The bare figure the action movie draws in its slots: a plain wooden training dummy.
BARE = Outfit(top="#c9a071", trim="#b08656", sleeve="#c9a071", pants="#b08656", sash="#9a7048", wraps="#c9a071",
              shoe="#9a7048", glove="#c9a071")


# ---------------------------------------------------------------- heads


def face(skin=SKIN):
    cx, cy = HEAD_C
    return g(circle(cx, cy, HEAD_R, fill=skin, **OUT),
             ellipse(cx - 8, cy + 3, 5, 6.5, fill=SKIN_SHADE, **THIN),  # ear
             ellipse(cx + 14, cy + 1, 3.6, 5.2, fill=INK),  # eye
             circle(cx + 15, cy - 1, 1.3, fill="#ffffff"),
             path(f"M{cx + 8},{cy - 9} L{cx + 20},{cy - 8}", fill="none", stroke=INK, stroke_width=2.6,
                  stroke_linecap="round"),  # brow
             path(f"M{cx + 17},{cy + 14} Q{cx + 21},{cy + 16} {cx + 24},{cy + 13}", fill="none", **THIN),
             ellipse(cx + 20, cy + 8, 3, 2, fill="#f0a08a", fill_opacity=0.6))


def head_headband():
    """Student Headband: spiky brown hair over an indigo band with a steel crest plate."""
    cx, cy = HEAD_C
    hair = "#5a3a22"
    spikes = [(-27, -34), (-34, -52), (-20, -50), (-18, -68), (-4, -58), (4, -72), (12, -58), (24, -66), (26, -52),
              (36, -50), (30, -40)]
    parts = [face(),
             poly([(cx + x, y) for x, y in spikes], fill=hair, **OUT),
             path(f"M{cx - 30},{cy - 6} Q{cx - 32},{cy + 8} {cx - 22},{cy + 18} L{cx - 14},{cy + 6} "
                  f"L{cx - 18},{cy - 8} Z", fill=hair, **OUT),
             path(f"M{cx - 28},{cy - 14} Q{cx + 2},{cy - 24} {cx + 30},{cy - 13} L{cx + 29},{cy - 4} "
                  f"Q{cx + 2},{cy - 15} {cx - 28},{cy - 5} Z", fill="#34477a", **OUT),
             rect(cx + 12, cy - 21, 16, 13, 3, fill=SILVER, **THIN),
             path(f"M{cx + 16},{cy - 11} L{cx + 20},{cy - 19} L{cx + 24},{cy - 11} Z", fill="none",
                  stroke=SILVER_DARK, stroke_width=1.8, stroke_linejoin="round")]
    back = [path(f"M{cx - 26},{cy - 11} C{cx - 40},{cy - 14} {cx - 48},{cy - 2} {cx - 62},{cy - 6} "
                 f"L{cx - 60},{cy + 2} C{cx - 46},{cy + 6} {cx - 40},{cy - 4} {cx - 26},{cy - 3} Z",
                 fill="#34477a", **OUT),
            path(f"M{cx - 26},{cy - 8} C{cx - 38},{cy - 2} {cx - 42},{cy + 12} {cx - 54},{cy + 16} "
                 f"L{cx - 50},{cy + 22} C{cx - 38},{cy + 18} {cx - 34},{cy + 4} {cx - 24},{cy - 1} Z",
                 fill="#2a3963", **OUT)]
    return g(*parts), g(*back)


def head_mask():
    """Spirit Mask: a dark violet hood with a white fox mask over the face."""
    cx, cy = HEAD_C
    hood = "#3e2c55"
    parts = [circle(cx, cy, HEAD_R + 3, fill=hood, **OUT),
             path(f"M{cx - 20},{cy - 24} Q{cx - 8},{cy - 36} {cx + 10},{cy - 31}", fill="none", stroke="#ffffff",
                  stroke_width=2, stroke_opacity=0.2, stroke_linecap="round"),
             # The mask: brow, pointed ear, snout.
             path(f"M{cx + 2},{cy - 22} L{cx + 6},{cy - 40} L{cx + 16},{cy - 26} Q{cx + 28},{cy - 24} {cx + 31},{cy - 8} "
                  f"L{cx + 42},{cy + 6} Q{cx + 36},{cy + 14} {cx + 22},{cy + 16} Q{cx + 6},{cy + 18} {cx + 2},{cy + 4} Z",
                  fill="#fbf6ee", **OUT),
             path(f"M{cx + 16},{cy - 5} Q{cx + 22},{cy - 10} {cx + 27},{cy - 4} Q{cx + 22},{cy - 2} {cx + 16},{cy - 5} Z",
                  fill=INK),
             path(f"M{cx + 8},{cy - 20} Q{cx + 14},{cy - 16} {cx + 22},{cy - 17}", fill="none", stroke=RED,
                  stroke_width=3, stroke_linecap="round"),
             path(f"M{cx + 10},{cy + 4} Q{cx + 18},{cy + 2} {cx + 24},{cy + 8}", fill="none", stroke=RED,
                  stroke_width=2.6, stroke_linecap="round"),
             circle(cx + 40, cy + 5, 2.6, fill=INK),
             path(f"M{cx + 5},{cy - 37} L{cx + 8},{cy - 30} L{cx + 12},{cy - 29}", fill="none", stroke=RED,
                  stroke_width=2, stroke_linecap="round")]
    back = [path(f"M{cx - 22},{cy + 4} Q{cx - 34},{cy + 20} {cx - 30},{cy + 40} L{cx - 12},{cy + 36} "
                 f"Q{cx - 14},{cy + 20} {cx - 6},{cy + 14} Z", fill="#2f2142", **OUT),
            line(cx - 24, cy - 6, cx - 40, cy + 24, stroke=INK, stroke_width=5, stroke_linecap="round"),
            line(cx - 24, cy - 6, cx - 40, cy + 24, stroke=RED, stroke_width=2.5, stroke_linecap="round"),
            circle(cx - 41, cy + 27, 4.5, fill=RED, **THIN)]
    return g(*parts), g(*back)


def head_haru():
    """Haru's Hair: long black hair with rose lights, straight bangs and a high tail."""
    cx, cy = HEAD_C
    hair, light = "#2a1c24", "#b0506e"
    parts = [face(),
             path(f"M{cx - 31},{cy + 14} Q{cx - 36},{cy - 30} {cx - 2},{cy - 34} Q{cx + 30},{cy - 36} {cx + 33},{cy - 10} "
                  f"L{cx + 24},{cy - 14} L{cx + 22},{cy - 4} L{cx + 14},{cy - 14} L{cx + 8},{cy - 8} L{cx + 4},{cy - 18} "
                  f"Q{cx - 10},{cy - 12} {cx - 14},{cy + 2} L{cx - 20},{cy + 20} Z", fill=hair, **OUT),
             path(f"M{cx - 18},{cy - 24} Q{cx},{cy - 32} {cx + 18},{cy - 26}", fill="none", stroke=light,
                  stroke_width=2.5, stroke_linecap="round", stroke_opacity=0.8),
             # The tie of the tail.
             ellipse(cx - 18, cy - 27, 6, 5, fill=RED, **THIN)]
    back = [path(f"M{cx - 18},{cy - 30} C{cx - 44},{cy - 40} {cx - 58},{cy - 10} {cx - 50},{cy + 20} "
                 f"C{cx - 46},{cy + 36} {cx - 56},{cy + 50} {cx - 64},{cy + 58} C{cx - 40},{cy + 52} {cx - 32},{cy + 30} "
                 f"{cx - 34},{cy + 10} C{cx - 36},{cy - 8} {cx - 26},{cy - 20} {cx - 14},{cy - 22} Z", fill=hair, **OUT),
            path(f"M{cx - 44},{cy - 14} C{cx - 50},{cy + 4} {cx - 44},{cy + 26} {cx - 52},{cy + 44}", fill="none",
                 stroke=light, stroke_width=2, stroke_linecap="round", stroke_opacity=0.7)]
    return g(*parts), g(*back)


def head_bare():
    cx, cy = HEAD_C
    return g(circle(cx, cy, HEAD_R, fill=BARE.top, **OUT),
             path(f"M{cx - 6},{cy + 10} Q{cx + 8},{cy + 20} {cx + 22},{cy + 8}", fill="none", stroke=INK,
                  stroke_width=1.5, stroke_opacity=0.3)), ""


HEADS = {
    10001: ("Student Headband", head_headband),
    10055: ("Spirit Mask", head_mask),
    10072: ("Haru's Hair", head_haru),
}


# ---------------------------------------------------------------- weapons


def kunai(d, k=1.0):
    """A kunai through the fist, blade ahead along +x, ring pommel behind."""
    steel = d.lin([(0, "#ffffff"), (0.5, SILVER), (1, SILVER_DARK)])
    return g(circle(-17, 0, 4.5, fill="none", stroke=INK, stroke_width=4.5),
             circle(-17, 0, 4.5, fill="none", stroke=SILVER_DARK, stroke_width=2),
             rect(-13, -2.8, 19, 5.6, 2, fill=shade(WOOD_DARK, k), **THIN),
             path("M6,0 L13,-6 L40,0 L13,6 Z", fill=steel, **OUT),
             line(9, 0, 36, 0, stroke=SILVER_DARK, stroke_width=1.2))


def katana(d, k=1.0):
    """A katana through the fist: wrapped hilt, round guard, a long gently curved blade."""
    steel = d.lin([(0, "#ffffff"), (0.6, SILVER), (1, SILVER_DARK)])
    hilt = shade("#2b2036", k)
    parts = [rect(-16, -3.6, 28, 7.2, 2.5, fill=hilt, **THIN)]
    for x in (-12, -6, 0, 6):
        parts.append(path(f"M{x},-3.4 L{x + 3},3.4 M{x + 3},-3.4 L{x},3.4", fill="none", stroke=GOLD_LIGHT,
                          stroke_width=1, stroke_opacity=0.7))
    parts += [ellipse(13, 0, 3, 8, fill=GOLD, **THIN),
              path("M16,-3 L96,-9 Q104,-9 106,-6 Q100,-3 96,-2 L16,3 Z", fill=steel, **OUT),
              path("M18,1 L96,-4", fill="none", stroke=SILVER_DARK, stroke_width=1.2)]
    return g(*parts)


# Weapon number -> (name, right-hand drawing, left-hand drawing or None).
WEAPONS = {
    10001: ("Training Kunai", kunai, None),
    10044: ("Twin Heaven Katana", katana, katana),
}
