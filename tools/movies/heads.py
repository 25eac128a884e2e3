"""Head gear drawings: the "hair" part (face, hair and headwear, drawn over the body) and the
"back_hair" part (what hangs behind the head: tails, ponytails, drapes), both in the head's
frame: the neck is the origin and the head rises along -y, the face looking right (+x).

A few templates with colours cover every head piece; HEADS maps a gear number to its name and
its drawing."""
from svg import circle, ellipse, g, line, path, poly, rect, INK, GOLD, GOLD_LIGHT, JADE, RED, RED_DARK, SILVER, \
    SILVER_DARK, WHITE

from parts import OUT, SKIN, SKIN_SHADE, THIN, shade

CX, CY = 4.0, -31.0  # centre of the head circle
R = 29.0


def p(*points):
    """Path text from points relative to the head centre."""
    return " ".join(f"{'M' if i == 0 else 'L'}{CX + x:.1f},{CY + y:.1f}" for i, (x, y) in enumerate(points)) + " Z"


def face(skin=SKIN, eye=INK, brow=True, mouth=True):
    parts = [circle(CX, CY, R, fill=skin, **OUT),
             ellipse(CX - 8, CY + 3, 5, 6.5, fill=shade(skin, 0.9) if skin != SKIN else SKIN_SHADE, **THIN),
             ellipse(CX + 14, CY + 1, 3.6, 5.2, fill=eye),
             circle(CX + 15, CY - 1, 1.3, fill=WHITE)]
    if brow:
        parts.append(path(f"M{CX + 8},{CY - 9} L{CX + 20},{CY - 8}", fill="none", stroke=INK, stroke_width=2.6,
                          stroke_linecap="round"))
    if mouth:
        parts += [path(f"M{CX + 17},{CY + 14} Q{CX + 21},{CY + 16} {CX + 24},{CY + 13}", fill="none", **THIN),
                  ellipse(CX + 20, CY + 8, 3, 2, fill="#f0a08a", fill_opacity=0.6)]
    return g(*parts)


def cap(hair, fringe=True):
    """Short hair covering the top and back of the head, a jagged fringe over the brow."""
    front = [(26, -14), (20, -6), (18, -14), (12, -8), (10, -17)] if fringe else [(24, -16)]
    pts = [(-31, 12), (-33, -10), (-24, -26), (-6, -33), (12, -31), (26, -22)] + front + [(-4, -14), (-14, -4), (-18, 14)]
    return path(p(*pts), fill=hair, **OUT)


def band(colour, plate=True):
    parts = [path(f"M{CX - 28},{CY - 14} Q{CX + 2},{CY - 24} {CX + 30},{CY - 13} L{CX + 29},{CY - 4} "
                  f"Q{CX + 2},{CY - 15} {CX - 28},{CY - 5} Z", fill=colour, **OUT)]
    if plate:
        parts += [rect(CX + 12, CY - 21, 16, 13, 3, fill=SILVER, **THIN),
                  path(f"M{CX + 16},{CY - 11} L{CX + 20},{CY - 19} L{CX + 24},{CY - 11} Z", fill="none",
                       stroke=SILVER_DARK, stroke_width=1.8, stroke_linejoin="round")]
    return g(*parts)


def band_tails(colour):
    return g(path(f"M{CX - 26},{CY - 11} C{CX - 40},{CY - 14} {CX - 48},{CY - 2} {CX - 62},{CY - 6} "
                  f"L{CX - 60},{CY + 2} C{CX - 46},{CY + 6} {CX - 40},{CY - 4} {CX - 26},{CY - 3} Z", fill=colour, **OUT),
             path(f"M{CX - 26},{CY - 8} C{CX - 38},{CY - 2} {CX - 42},{CY + 12} {CX - 54},{CY + 16} "
                  f"L{CX - 50},{CY + 22} C{CX - 38},{CY + 18} {CX - 34},{CY + 4} {CX - 24},{CY - 1} Z",
                  fill=shade(colour, 0.8), **OUT))


# ---------------------------------------------------------------- templates


def spiky(hair, band_colour=None):
    spikes = [(-31, -3), (-38, -21), (-24, -19), (-22, -37), (-8, -27), (0, -41), (8, -27), (20, -35), (22, -21),
              (32, -19), (26, -9)]
    front = [face(), path(p(*spikes), fill=hair, **OUT),
             path(f"M{CX - 30},{CY - 6} Q{CX - 32},{CY + 8} {CX - 22},{CY + 18} L{CX - 14},{CY + 6} "
                  f"L{CX - 18},{CY - 8} Z", fill=hair, **OUT)]
    back = []
    if band_colour:
        front.append(band(band_colour))
        back.append(band_tails(band_colour))
    else:
        back.append(path(p((-26, -12), (-42, -4), (-30, 2), (-40, 12), (-24, 12)), fill=shade(hair, 0.85), **OUT))
    return g(*front), g(*back)


def short(hair, band_colour=None, curly=False):
    front = [face(), cap(hair)]
    if curly:
        for x, y in ((-22, -22), (-10, -30), (4, -31), (16, -27), (-28, -8)):
            front.append(circle(CX + x, CY + y, 7, fill=hair, **THIN))
    if band_colour:
        front.append(band(band_colour, plate=False))
        return g(*front), g(band_tails(band_colour))
    return g(*front), ""


def long_hair(hair, light, tie=None, ornament=None, tail=True):
    """Long hair with straight bangs; tail: a high tail behind, else a loose sheet."""
    front = [face(),
             path(f"M{CX - 31},{CY + 14} Q{CX - 36},{CY - 30} {CX - 2},{CY - 34} Q{CX + 30},{CY - 36} {CX + 33},{CY - 10} "
                  f"L{CX + 24},{CY - 14} L{CX + 22},{CY - 4} L{CX + 14},{CY - 14} L{CX + 8},{CY - 8} L{CX + 4},{CY - 18} "
                  f"Q{CX - 10},{CY - 12} {CX - 14},{CY + 2} L{CX - 20},{CY + 20} Z", fill=hair, **OUT),
             path(f"M{CX - 18},{CY - 24} Q{CX},{CY - 32} {CX + 18},{CY - 26}", fill="none", stroke=light,
                  stroke_width=2.5, stroke_linecap="round", stroke_opacity=0.8)]
    if tie:
        front.append(ellipse(CX - 18, CY - 27, 6, 5, fill=tie, **THIN))
    if ornament:
        front.append(ornament)
    if tail:
        back = [path(f"M{CX - 18},{CY - 30} C{CX - 44},{CY - 40} {CX - 58},{CY - 10} {CX - 50},{CY + 20} "
                     f"C{CX - 46},{CY + 36} {CX - 56},{CY + 50} {CX - 64},{CY + 58} C{CX - 40},{CY + 52} {CX - 32},{CY + 30} "
                     f"{CX - 34},{CY + 10} C{CX - 36},{CY - 8} {CX - 26},{CY - 20} {CX - 14},{CY - 22} Z", fill=hair, **OUT),
                path(f"M{CX - 44},{CY - 14} C{CX - 50},{CY + 4} {CX - 44},{CY + 26} {CX - 52},{CY + 44}", fill="none",
                     stroke=light, stroke_width=2, stroke_linecap="round", stroke_opacity=0.7)]
    else:
        back = [path(f"M{CX - 20},{CY - 28} C{CX - 38},{CY - 22} {CX - 40},{CY + 20} {CX - 36},{CY + 56} "
                     f"L{CX - 8},{CY + 58} L{CX - 4},{CY + 20} Z", fill=hair, **OUT),
                path(f"M{CX - 30},{CY} L{CX - 28},{CY + 50}", fill="none", stroke=light, stroke_width=2,
                     stroke_linecap="round", stroke_opacity=0.6)]
    return g(*front), g(*back)


def ponytail(hair, band_colour=None):
    front = [face(), cap(hair)]
    if band_colour:
        front.append(band(band_colour, plate=False))
    back = [path(f"M{CX - 24},{CY - 20} C{CX - 44},{CY - 26} {CX - 54},{CY - 4} {CX - 52},{CY + 14} "
                 f"C{CX - 60},{CY + 24} {CX - 62},{CY + 34} {CX - 58},{CY + 42} C{CX - 46},{CY + 28} {CX - 36},{CY + 10} "
                 f"{CX - 28},{CY - 8} Z", fill=hair, **OUT),
            rect(CX - 30, CY - 24, 8, 10, 2, fill=band_colour or RED, transform=f"rotate(-30 {CX - 26} {CY - 19})",
                 **THIN)]
    return g(*front), g(*back)


def topknot(hair, ribbon=None):
    front = [face(), cap(hair, fringe=False),
             ellipse(CX - 6, CY - 36, 8, 7, fill=hair, **OUT),
             rect(CX - 10, CY - 32, 8, 5, 1.5, fill=ribbon or INK, **THIN)]
    back = [path(f"M{CX - 12},{CY - 38} C{CX - 24},{CY - 46} {CX - 34},{CY - 38} {CX - 38},{CY - 30} "
                 f"L{CX - 30},{CY - 28} C{CX - 26},{CY - 34} {CX - 20},{CY - 38} {CX - 10},{CY - 34} Z",
                 fill=ribbon or hair, **OUT)]
    return g(*front), g(*back)


def buns(hair, tie):
    front = [face(), cap(hair),
             circle(CX - 14, CY - 30, 10, fill=hair, **OUT), circle(CX + 8, CY - 33, 9, fill=hair, **OUT),
             path(f"M{CX - 20},{CY - 24} L{CX - 8},{CY - 24}", fill="none", stroke=tie, stroke_width=3,
                  stroke_linecap="round")]
    return g(*front), ""


def braids(hair, band_colour=None):
    front = [face(), cap(hair, fringe=False),
             path(f"M{CX + 4},{CY - 31} Q{CX + 10},{CY - 22} {CX + 22},{CY - 18}", fill="none", stroke=INK,
                  stroke_width=1.5, stroke_opacity=0.5)]
    if band_colour:
        front.append(band(band_colour, plate=False))
    back = []
    for dx, k in ((-22, 0.85), (-30, 1.0)):
        beads = [ellipse(CX + dx - i * 2, CY + 2 + i * 11, 6, 7, fill=shade(hair, k) if k != 1 else hair, **THIN)
                 for i in range(5)]
        back.append(g(*beads, circle(CX + dx - 10, CY + 58, 3.5, fill=band_colour or RED, **THIN)))
    return g(*front), g(*back)


def mane(hair):
    """A sage's wild white mane and beard."""
    front = [face(brow=False, mouth=False),
             path(p((-31, 8), (-36, -14), (-26, -32), (-4, -40), (18, -34), (30, -20), (22, -16), (14, -22), (0, -20),
                    (-12, -10), (-16, 10)), fill=hair, **OUT),
             path(f"M{CX + 8},{CY - 9} L{CX + 22},{CY - 11}", fill="none", stroke=hair, stroke_width=4,
                  stroke_linecap="round"),
             path(p((2, 10), (26, 10), (30, 22), (20, 40), (14, 30), (8, 40), (4, 22)), fill=hair, **OUT)]
    back = [path(p((-24, -28), (-48, -16), (-52, 14), (-44, 40), (-30, 30), (-22, 0)), fill=shade(hair, 0.88), **OUT)]
    return g(*front), g(*back)


def hood(colour, mask=None):
    """A hood over the head; mask "fox" covers the face, "cloth" the mouth and nose."""
    front = [circle(CX, CY, R + 3, fill=colour, **OUT),
             path(f"M{CX - 20},{CY - 24} Q{CX - 8},{CY - 36} {CX + 10},{CY - 31}", fill="none", stroke=WHITE,
                  stroke_width=2, stroke_opacity=0.2, stroke_linecap="round")]
    if mask == "fox":
        front += [path(f"M{CX + 2},{CY - 22} L{CX + 6},{CY - 40} L{CX + 16},{CY - 26} Q{CX + 28},{CY - 24} {CX + 31},{CY - 8} "
                       f"L{CX + 42},{CY + 6} Q{CX + 36},{CY + 14} {CX + 22},{CY + 16} Q{CX + 6},{CY + 18} {CX + 2},{CY + 4} Z",
                       fill="#fbf6ee", **OUT),
                  path(f"M{CX + 16},{CY - 5} Q{CX + 22},{CY - 10} {CX + 27},{CY - 4} Q{CX + 22},{CY - 2} {CX + 16},{CY - 5} Z",
                       fill=INK),
                  path(f"M{CX + 8},{CY - 20} Q{CX + 14},{CY - 16} {CX + 22},{CY - 17}", fill="none", stroke=RED,
                       stroke_width=3, stroke_linecap="round"),
                  path(f"M{CX + 10},{CY + 4} Q{CX + 18},{CY + 2} {CX + 24},{CY + 8}", fill="none", stroke=RED,
                       stroke_width=2.6, stroke_linecap="round"),
                  circle(CX + 40, CY + 5, 2.6, fill=INK),
                  path(f"M{CX + 5},{CY - 37} L{CX + 8},{CY - 30} L{CX + 12},{CY - 29}", fill="none", stroke=RED,
                       stroke_width=2, stroke_linecap="round")]
    else:
        # The face shows through the opening of the hood.
        front += [path(f"M{CX + 2},{CY - 18} Q{CX + 16},{CY - 24} {CX + 30},{CY - 12} L{CX + 30},{CY + 16} "
                       f"Q{CX + 16},{CY + 26} {CX + 2},{CY + 18} Z", fill=SKIN, **OUT),
                  ellipse(CX + 16, CY - 2, 3.4, 5, fill=INK), circle(CX + 17, CY - 4, 1.2, fill=WHITE),
                  path(f"M{CX + 10},{CY - 11} L{CX + 22},{CY - 11}", fill="none", stroke=INK, stroke_width=2.4,
                       stroke_linecap="round")]
        if mask == "cloth":
            front.append(path(f"M{CX + 2},{CY + 4} L{CX + 32},{CY + 2} L{CX + 30},{CY + 16} Q{CX + 16},{CY + 26} "
                              f"{CX + 2},{CY + 18} Z", fill=shade(colour, 0.7), **OUT))
    back = [path(f"M{CX - 22},{CY + 4} Q{CX - 34},{CY + 20} {CX - 30},{CY + 40} L{CX - 12},{CY + 36} "
                 f"Q{CX - 14},{CY + 20} {CX - 6},{CY + 14} Z", fill=shade(colour, 0.8), **OUT)]
    if mask == "fox":
        back += [line(CX - 24, CY - 6, CX - 40, CY + 24, stroke=INK, stroke_width=5, stroke_linecap="round"),
                 line(CX - 24, CY - 6, CX - 40, CY + 24, stroke=RED, stroke_width=2.5, stroke_linecap="round"),
                 circle(CX - 41, CY + 27, 4.5, fill=RED, **THIN)]
    return g(*front), g(*back)


def wolf_helm():
    fur, dark = "#8d8f96", "#55575e"
    front = [face(),
             path(p((-32, 6), (-34, -16), (-20, -34), (-12, -50), (-4, -34), (10, -34), (20, -46), (24, -28), (34, -18),
                    (46, -12), (44, -4), (26, -8), (8, -14), (-14, -10), (-18, 10)), fill=fur, **OUT),
             path(p((-10, -44), (-6, -36), (-12, -36)), fill=dark),
             path(p((18, -40), (21, -30), (16, -31)), fill=dark),
             circle(CX + 30, CY - 16, 2.4, fill="#f2c443", **THIN),
             path(f"M{CX + 36},{CY - 6} L{CX + 38},{CY - 1} L{CX + 41},{CY - 6}", fill=WHITE, **THIN)]
    back = [path(p((-26, -6), (-44, 6), (-40, 30), (-26, 40), (-14, 20)), fill=dark, **OUT)]
    return g(*front), g(*back)


def crown(hair, metal, serpent=False, long=False):
    if long:
        front, back = long_hair(hair, shade(hair, 1.6), tail=False)
    else:
        front, back = short(hair)
    fill = metal
    if serpent:
        circlet = g(path(f"M{CX - 26},{CY - 20} Q{CX + 2},{CY - 30} {CX + 30},{CY - 18} L{CX + 29},{CY - 12} "
                         f"Q{CX + 2},{CY - 24} {CX - 26},{CY - 14} Z", fill=fill, **OUT),
                    path(p((22, -20), (30, -34), (40, -30), (34, -24), (28, -18)), fill=JADE, **OUT),
                    circle(CX + 34, CY - 30, 1.6, fill=RED))
    else:
        circlet = g(path(p((-24, -18), (-26, -40), (-14, -28), (-4, -46), (6, -30), (18, -44), (22, -24), (28, -16),
                           (2, -26)), fill=fill, **OUT),
                    circle(CX - 4, CY - 34, 3, fill=RED, **THIN), circle(CX + 16, CY - 32, 2.4, fill=JADE, **THIN))
    return g(front, circlet), back


def pumpkin():
    orange, dark = "#e8842c", "#a8501a"
    front = [circle(CX, CY - 2, R + 2, fill=orange, **OUT)]
    for dx in (-16, 0, 16):
        front.append(path(f"M{CX + dx},{CY - 31} Q{CX + dx * 1.5 + 2},{CY - 2} {CX + dx},{CY + 27}", fill="none",
                          stroke=dark, stroke_width=2, stroke_opacity=0.7))
    front += [poly([(CX + 10, CY - 10), (CX + 20, CY - 16), (CX + 20, CY - 4)], fill="#ffd84a", **THIN),
              poly([(CX + 24, CY - 14), (CX + 31, CY - 18), (CX + 31, CY - 6)], fill="#ffd84a", **THIN),
              path(f"M{CX + 8},{CY + 8} L{CX + 30},{CY + 6} L{CX + 26},{CY + 14} L{CX + 20},{CY + 10} L{CX + 14},{CY + 16} Z",
                   fill="#ffd84a", **THIN),
              rect(CX - 4, CY - 42, 7, 12, 2, fill="#4f6b2a", transform=f"rotate(-12 {CX} {CY - 36})", **THIN)]
    back = [path(p((-4, -36), (-22, -44), (-34, -36), (-20, -32)), fill="#4f6b2a", **OUT)]
    return g(*front), g(*back)


def skull_hat():
    bone = "#f1ead8"
    front = [circle(CX, CY, R, fill=bone, **OUT),
             ellipse(CX + 14, CY - 1, 6, 7, fill=INK), circle(CX + 15, CY - 2, 1.6, fill=RED),
             path(f"M{CX + 22},{CY + 8} L{CX + 26},{CY + 10} L{CX + 22},{CY + 12} Z", fill=INK),
             path(f"M{CX + 8},{CY + 18} L{CX + 26},{CY + 16}", fill="none", stroke=INK, stroke_width=1.5)]
    for x in (12, 17, 22):
        front.append(line(CX + x, CY + 14, CX + x, CY + 21, stroke=INK, stroke_width=1.2))
    front += [rect(CX - 30, CY - 26, 66, 8, 3, fill="#1d1620", **OUT),
              rect(CX - 20, CY - 62, 46, 40, 4, fill="#1d1620", **OUT),
              rect(CX - 20, CY - 32, 46, 7, 0, fill=RED_DARK, **THIN)]
    return g(*front), ""


def straw_hat(hair):
    """Short hair under a wide conical straw hat."""
    front, back = short(hair)
    hat = g(path(f"M{CX - 44},{CY - 14} L{CX + 2},{CY - 46} L{CX + 48},{CY - 14} Q{CX + 2},{CY - 20} {CX - 44},{CY - 14} Z",
                 fill="#e2c17a", **OUT),
            path(f"M{CX - 20},{CY - 30} L{CX + 2},{CY - 46} L{CX + 24},{CY - 30}", fill="none", stroke="#a88442",
                 stroke_width=1.5),
            path(f"M{CX - 30},{CY - 22} L{CX + 2},{CY - 46} L{CX + 34},{CY - 22}", fill="none", stroke="#a88442",
                 stroke_width=1.5))
    return g(front, hat), back


def bandit(hair, cloth):
    """Short hair, a cloth over nose and mouth, a knotted scarf behind."""
    front, _ = short(hair)
    mask = path(f"M{CX - 12},{CY + 2} L{CX + 32},{CY - 2} L{CX + 30},{CY + 14} Q{CX + 16},{CY + 28} {CX - 8},{CY + 22} Z",
                fill=cloth, **OUT)
    back = g(path(p((-22, 2), (-40, 8), (-36, 16), (-20, 10)), fill=cloth, **OUT),
             path(p((-22, 6), (-34, 22), (-26, 24), (-18, 10)), fill=shade(cloth, 0.8), **OUT))
    return g(front, mask), back


def helmet(plate, crest):
    """A clan helmet: a lacquered bowl with a neck guard and a golden crest."""
    front = [face(),
             path(p((-33, 6), (-34, -14), (-22, -30), (0, -36), (22, -30), (32, -16), (30, -12), (-14, -14), (-20, 8)),
                  fill=plate, **OUT),
             path(f"M{CX - 30},{CY - 12} L{CX + 32},{CY - 14}", fill="none", stroke=INK, stroke_width=2),
             path(p((-2, -36), (-14, -56), (-4, -40), (4, -40), (16, -58), (6, -36)), fill=crest, **OUT),
             circle(CX + 2, CY - 34, 3, fill=RED, **THIN)]
    back = [path(p((-26, -8), (-40, 4), (-38, 20), (-20, 14)), fill=shade(plate, 0.8), **OUT),
            path(p((-36, 6), (-22, 4)), fill="none", stroke=INK, stroke_width=1.5)]
    return g(*front), g(*back)


def veil(colour, leaf):
    """A shaman's veil of the wilds: a hood with a crown of leaves and a wooden charm."""
    front, back = hood(colour)
    crown = [path(f"M{CX - 24},{CY - 22} Q{CX + 2},{CY - 34} {CX + 28},{CY - 20}", fill="none", stroke=shade(leaf, 0.6),
                  stroke_width=3)]
    for i, (dx, dy, a) in enumerate(((-20, -24, -50), (-8, -31, -20), (6, -32, 10), (19, -27, 40))):
        x, y = CX + dx, CY + dy
        crown.append(path(f"M{x},{y} q-5,-10 0,-17 q5,7 0,17 Z", fill=leaf if i % 2 else shade(leaf, 1.25), **THIN,
                          transform=f"rotate({a} {x} {y})"))
    charm = g(line(CX + 26, CY - 6, CX + 28, CY + 10, stroke=INK, stroke_width=1.5),
              rect(CX + 23, CY + 10, 10, 14, 2, fill="#c9a071", **THIN),
              circle(CX + 28, CY + 17, 2.2, fill=JADE))
    return g(front, *crown, charm), back


def oni_mask(hair):
    """Long hair under a white demon mask with red horns, fierce eye slits and a gold brow."""
    front, back = long_hair(hair, shade(hair, 1.5), tail=False)
    mask = g(path(f"M{CX - 6},{CY - 20} Q{CX + 16},{CY - 28} {CX + 31},{CY - 12} L{CX + 33},{CY + 8} "
                  f"Q{CX + 26},{CY + 24} {CX + 8},{CY + 22} Q{CX - 4},{CY + 16} {CX - 6},{CY} Z", fill="#f4efe4", **OUT),
             path(f"M{CX + 10},{CY - 22} L{CX + 6},{CY - 44} L{CX + 18},{CY - 24} Z", fill=RED, **OUT),
             path(f"M{CX + 24},{CY - 18} L{CX + 30},{CY - 38} L{CX + 31},{CY - 14} Z", fill=RED, **OUT),
             path(f"M{CX + 10},{CY - 6} L{CX + 22},{CY - 2} L{CX + 11},{CY + 1} Z", fill=INK),
             path(f"M{CX + 6},{CY - 12} L{CX + 22},{CY - 8}", stroke=RED_DARK, stroke_width=2.6, stroke_linecap="round"),
             path(f"M{CX + 10},{CY + 12} L{CX + 30},{CY + 10} L{CX + 27},{CY + 16} L{CX + 12},{CY + 17} Z", fill=RED_DARK,
                  **THIN),
             *[line(CX + x, CY + 11, CX + x, CY + 16, stroke=WHITE, stroke_width=1.4) for x in (15, 20, 25)],
             path(f"M{CX + 28},{CY - 2} q4,8 -2,14", fill="none", stroke=RED, stroke_width=2),
             # Gold lacquer along the brow: a piece of renown.
             path(f"M{CX - 4},{CY - 18} Q{CX + 16},{CY - 26} {CX + 30},{CY - 11}", fill="none", stroke=GOLD,
                  stroke_width=2.4, stroke_linecap="round"))
    return g(front, mask), back


def bare():
    from parts import BARE
    return g(circle(CX, CY, R, fill=BARE.top, **OUT),
             path(f"M{CX - 6},{CY + 10} Q{CX + 8},{CY + 20} {CX + 22},{CY + 8}", fill="none", stroke=INK,
                  stroke_width=1.5, stroke_opacity=0.3)), ""


# Gear number -> (name, drawing: (front, back)).
HEADS = {
    10001: ("Student Headband", lambda: spiky("#5a3a22", "#34477a")),
    10002: ("Scout Headband", lambda: spiky("#2a2018", "#3d7a4a")),
    10003: ("Straw Hat", lambda: straw_hat("#4a3020")),
    10004: ("Bandit Mask", lambda: bandit("#2a2420", "#5a5048")),
    10005: ("Clan Helm", lambda: helmet("#a8321e", GOLD)),
    10006: ("Spirit Veil", lambda: veil("#4f6b3a", "#7fae4a")),
    10014: ("Uchika's Hair", lambda: spiky("#1e1a24", RED)),
    10015: ("Koen's Hair", lambda: short("#c0602a")),
    10017: ("Koko's Hair", lambda: buns("#e08aa8", RED)),
    10025: ("Wolf Helm", wolf_helm),
    10037: ("Keigo's Hair", lambda: spiky("#e8c050")),
    10038: ("Isamu's Hair", lambda: short("#2a2a2a", "#e9e4d8")),
    10039: ("Iwasaki's Hair", lambda: topknot("#8a8a8a")),
    10044: ("Shizu's Hair", lambda: long_hair("#1a1418", "#6a5a7a", ornament=circle(CX - 22, CY - 22, 4, fill=JADE, **THIN),
                                              tail=False)),
    10045: ("Tadae's Hair", lambda: ponytail("#6a4022")),
    10046: ("Chieftain's Crown", lambda: crown("#3a2a1c", GOLD)),
    10047: ("Ranmaru's Hair", lambda: long_hair("#c9ccd8", "#ffffff", tie="#5b2f7a")),
    10048: ("Bomaru's Hair", lambda: spiky("#b03020", INK)),
    10049: ("Rikimaru's Hair", lambda: ponytail("#1e1a1a", RED)),
    10051: ("Oka's Hair", lambda: braids("#8a3a22")),
    10052: ("Assassin Hood", lambda: hood("#24202a", "cloth")),
    10053: ("Sage Mane", lambda: mane("#ecebe4")),
    10054: ("Healer Braids", lambda: braids("#e8d49a", WHITE)),
    10055: ("Spirit Mask", lambda: hood("#3e2c55", "fox")),
    10056: ("Wanderer Topknot", lambda: topknot("#4a3020")),
    10057: ("Swallow Topknot", lambda: topknot("#1c2238", "#5aa2e0")),
    10066: ("Warlock Pumpkin", pumpkin),
    10067: ("Top Hat of Bones", skull_hat),
    10070: ("Berci's Hair", lambda: short("#8a5a30", curly=True)),
    10071: ("Zaemon's Hood", lambda: hood("#4f5e44")),
    10072: ("Haru's Hair", lambda: long_hair("#2a1c24", "#b0506e", tie=RED)),
    30041: ("Zane's Mask", lambda: oni_mask("#3a1418")),
    30050: ("Serpent Princess Crown", lambda: crown("#3a1f4a", GOLD_LIGHT, serpent=True, long=True)),
}
