"""Frame animations: the network activity indicator ("connecting" atlas), the tap hint ("tab"
atlas) and the running ninja of the loading overlay ("loading" atlas). Frame names sort in frame
order, so a prefix lookup in name order plays them right."""
import math

from svg import (Draw, circle, ellipse, fmt, g, line, path, INK, GOLD, GOLD_LIGHT, JADE, JADE_LIGHT, RED, RED_DARK,
    PARCH)

CONNECTING_FRAMES = 8
TAB_FRAMES = 4
RUN_FRAMES = 8


def connecting(i):
    """A ring of eight beads with a bright head that moves one bead per frame."""
    d = Draw()
    s, c, ring = 48, 24, 16
    for k in range(CONNECTING_FRAMES):
        age = (i - k) % CONNECTING_FRAMES  # 0: the head, larger: further behind
        a = math.radians(-90 + k * 360 / CONNECTING_FRAMES)
        x, y = c + ring * math.cos(a), c + ring * math.sin(a)
        r = 5.2 - age * 0.42
        colour = GOLD_LIGHT if age == 0 else (GOLD if age < 3 else JADE)
        opacity = 1.0 if age < 4 else 0.55
        d.add(circle(x, y, r + 1.5, fill=INK, fill_opacity=opacity))
        d.add(circle(x, y, r, fill=colour, fill_opacity=opacity))
    d.add(circle(c, c, 4, fill=JADE_LIGHT, stroke=INK, stroke_width=1.5))
    return d.sprite(f"connecting_{i:02d}", s, s, f"network activity ring, frame {i + 1} of {CONNECTING_FRAMES}")


def tab(i):
    """A double chevron pointing down that bobs: 'tap to go on'."""
    d = Draw()
    s = 40
    dy = (0, 2, 4, 2)[i]
    glow = (1.0, 0.9, 0.8, 0.9)[i]
    strokes = []
    for k, top in enumerate((7, 18)):
        y = top + dy
        chevron = f"M9,{y} L20,{y + 10} L31,{y}"
        strokes.append(path(chevron, fill="none", stroke=INK, stroke_width=9, stroke_linecap="round",
                            stroke_linejoin="round"))
        strokes.append(path(chevron, fill="none", stroke=GOLD_LIGHT if k else GOLD, stroke_width=5,
                            stroke_linecap="round", stroke_linejoin="round"))
    # One opacity for the whole group, so the overlapping strokes do not show through each other.
    d.add(g(*strokes, opacity=fmt(glow)))
    return d.sprite(f"tab_{i:02d}", s, s, f"tap hint chevrons, frame {i + 1} of {TAB_FRAMES}")


def _point(x, y, length, angle):
    """The end of a limb of the given length hanging at angle degrees (0 straight down, positive
    swinging forward, to the right)."""
    a = math.radians(angle)
    return x + length * math.sin(a), y + length * math.cos(a)


def loadingchar(i):
    """One frame of a ninja running to the right: limbs swing on a sine of the frame's phase."""
    d = Draw()
    w, h = 120, 96
    p = 2 * math.pi * i / RUN_FRAMES
    bob = 2.5 * math.cos(2 * p)
    hip = (62, 55 - bob)
    lean = 18
    neck = (hip[0] + 24 * math.sin(math.radians(lean)), hip[1] - 24 * math.cos(math.radians(lean)))
    head = (neck[0] + 5, neck[1] - 10)

    def leg(q):
        thigh = 42 * math.sin(q)
        flex = 15 + 70 * max(0.0, math.cos(q))
        knee = _point(hip[0], hip[1], 17, thigh)
        foot = _point(knee[0], knee[1], 18, thigh - flex)
        toe = _point(foot[0], foot[1], 6, thigh - flex + 90)
        return knee, foot, toe

    def arm(q):
        upper = -48 * math.sin(q)
        elbow = _point(neck[0], neck[1] + 3, 12, upper)
        hand = _point(elbow[0], elbow[1], 11, upper + 85)
        return elbow, hand

    def limb(points, colour, width=7.5):
        pts = " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
        return g(path("M" + pts, fill="none", stroke=INK, stroke_width=width + 3.5, stroke_linecap="round",
                      stroke_linejoin="round"),
                 path("M" + pts, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                      stroke_linejoin="round"))

    front, back = "#4d63a8", "#2e3c70"
    # Speed lines and the scarf trail behind the runner.
    for k, (y, length) in enumerate(((34, 18), (50, 24), (66, 14))):
        shift = (i * 5 + k * 7) % 12
        d.add(line(8 + shift, y, 8 + shift + length, y, stroke=PARCH, stroke_width=2.5, stroke_linecap="round",
                   stroke_opacity=0.45))
    wave = 4 * math.sin(p * 2)
    sx, sy = neck[0] - 2, neck[1] + 2
    scarf = (f"M{fmt(sx)},{fmt(sy)} C{fmt(sx - 12)},{fmt(sy - 4 + wave)} {fmt(sx - 20)},{fmt(sy + 6 - wave)} "
             f"{fmt(sx - 34)},{fmt(sy + wave)} L{fmt(sx - 30)},{fmt(sy + 7 + wave)} "
             f"C{fmt(sx - 20)},{fmt(sy + 11 - wave)} {fmt(sx - 10)},{fmt(sy + 6 + wave)} {fmt(sx)},{fmt(sy + 6)} Z")
    d.add(path(scarf, fill=RED, stroke=INK, stroke_width=2, stroke_linejoin="round"))

    bk, bf, bt = leg(p + math.pi)
    fk, ff, ft = leg(p)
    be, bh = arm(p)
    fe, fh = arm(p + math.pi)
    d.add(limb([neck, be, bh], back, 6.5))
    d.add(limb([hip, bk, bf, bt], back))
    # Torso.
    d.add(limb([hip, neck], front, 13))
    d.add(line(hip[0] - 1, hip[1] - 3, hip[0] + 2, hip[1] - 3, stroke=RED_DARK, stroke_width=4,
               stroke_linecap="round"))
    d.add(path(f"M{fmt(hip[0] - 6)},{fmt(hip[1] - 4)} L{fmt(hip[0] + 6)},{fmt(hip[1] - 2)}", stroke=RED,
               stroke_width=4, stroke_linecap="round"))
    # Head: hood, face band, eye, headband with flying tails.
    hx, hy = head
    tails = (f"M{fmt(hx - 8)},{fmt(hy - 3)} C{fmt(hx - 16)},{fmt(hy - 6 - wave)} {fmt(hx - 20)},{fmt(hy + 2 + wave)} "
             f"{fmt(hx - 28)},{fmt(hy - 2 - wave)}")
    d.add(path(tails, fill="none", stroke=INK, stroke_width=6, stroke_linecap="round"))
    d.add(path(tails, fill="none", stroke=RED, stroke_width=3.2, stroke_linecap="round"))
    d.add(circle(hx, hy, 10.5, fill=front, stroke=INK, stroke_width=2.5))
    d.add(path(f"M{fmt(hx - 2)},{fmt(hy - 3)} L{fmt(hx + 10.5)},{fmt(hy - 3)} L{fmt(hx + 10)},{fmt(hy + 3)} "
               f"L{fmt(hx - 1)},{fmt(hy + 3)} Z", fill="#f6dfc0", stroke=INK, stroke_width=1.5, stroke_linejoin="round"))
    d.add(ellipse(hx + 5.5, hy, 1.8, 1.6, fill=INK))
    d.add(path(f"M{fmt(hx - 9)},{fmt(hy - 5)} Q{fmt(hx)},{fmt(hy - 9)} {fmt(hx + 9.5)},{fmt(hy - 5.5)}", fill="none",
               stroke=RED, stroke_width=3, stroke_linecap="round"))
    d.add(limb([hip, fk, ff, ft], front))
    d.add(limb([(neck[0], neck[1] + 1), fe, fh], front, 6.5))
    d.add(circle(fh[0], fh[1], 3, fill="#f6dfc0", stroke=INK, stroke_width=1.5))
    # A puff of dust when a foot meets the ground.
    for foot in (ff, bf):
        if foot[1] > 84:
            d.add(ellipse(foot[0] - 10, 90, 7, 3, fill=PARCH, fill_opacity=0.35))
    return d.sprite(f"loadingchar_{i:02d}", w, h, f"running ninja, frame {i + 1} of {RUN_FRAMES}")


def connecting_sprites():
    return [connecting(i) for i in range(CONNECTING_FRAMES)]


def tab_sprites():
    return [tab(i) for i in range(TAB_FRAMES)]


def loading_sprites():
    return [loadingchar(i) for i in range(RUN_FRAMES)]
