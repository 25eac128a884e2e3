"""The drawings of the guardians and creature-shaped enemies, in the chibi manner of the ninja
figures: big heads, stubby limbs, ink outlines, flat colours with one highlight. Each drawing
takes (Draw, Pose) and returns markup around its feet, facing right (see creatures.py).
FIGURES maps an atlas folder to its figure."""
import math

import fx
from creatures import Figure
from svg import (circle, ellipse, fmt, g, path, poly, rect, BONE, BRONZE_DARK, CYAN, CYAN_LIGHT, GOLD,
                 GOLD_DARK, GOLD_LIGHT, INDIGO, INDIGO_DARK, INK, JADE, JADE_DARK, JADE_LIGHT, ORANGE, ORANGE_LIGHT,
                 PARCH, RED, RED_DARK, RED_LIGHT, SHADOW, SILVER, SILVER_DARK, SKY, SKY_DARK, SPIRIT_LIGHT, VIOLET,
                 VIOLET_DARK, VIOLET_LIGHT, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT, YELLOW)

OUT = dict(stroke=INK, stroke_width=2.2, stroke_linejoin="round")
THIN = dict(stroke=INK, stroke_width=1.4, stroke_linejoin="round", stroke_linecap="round")


def shade(colour, k):
    return fx.mix(colour, INK, 1 - k) if k < 1 else fx.mix(colour, WHITE, k - 1)


def eye(x, y, rx, ry, blink, iris=INK, angry=0.0):
    """A big chibi eye with a shine; blink shuts it to a line; angry slants a brow over it."""
    parts = []
    if blink:
        parts.append(path(f"M{fmt(x - rx)},{fmt(y)} Q{fmt(x)},{fmt(y + ry * 0.7)} {fmt(x + rx)},{fmt(y)}", fill="none",
                          stroke=INK, stroke_width=2.2, stroke_linecap="round"))
    else:
        parts += [ellipse(x, y, rx, ry, fill=iris, stroke=INK, stroke_width=1.2),
                  circle(x + rx * 0.3, y - ry * 0.35, max(rx * 0.38, 1.2), fill=WHITE)]
        if iris != INK:
            parts.append(ellipse(x + rx * 0.1, y + ry * 0.1, rx * 0.42, ry * 0.55, fill=INK))
            parts.append(circle(x + rx * 0.35, y - ry * 0.35, max(rx * 0.28, 1.0), fill=WHITE))
    if angry:
        parts.append(path(f"M{fmt(x - rx * 1.3)},{fmt(y - ry * 1.5 - angry * 2)} L{fmt(x + rx * 1.2)},{fmt(y - ry * 1.1 + angry * 3)}",
                          stroke=INK, stroke_width=2.6, stroke_linecap="round"))
    return g(*parts)


def mouth(x, y, w, open_, inside=RED_DARK, fangs=False):
    """A mouth seen from the side, opening downwards."""
    if open_ < 0.08:
        return path(f"M{fmt(x - w / 2)},{fmt(y)} Q{fmt(x)},{fmt(y + w * 0.25)} {fmt(x + w / 2)},{fmt(y - w * 0.1)}",
                    fill="none", **THIN)
    h = w * 0.75 * open_
    parts = [path(f"M{fmt(x - w / 2)},{fmt(y)} L{fmt(x + w / 2)},{fmt(y - w * 0.1)} Q{fmt(x + w * 0.3)},{fmt(y + h)} "
                  f"{fmt(x - w * 0.1)},{fmt(y + h)} Q{fmt(x - w * 0.45)},{fmt(y + h * 0.6)} {fmt(x - w / 2)},{fmt(y)} Z",
                  fill=inside, **THIN)]
    if fangs:
        for fx_ in (x - w * 0.25, x + w * 0.2):
            parts.append(poly([(fx_ - 2, y - 0.5), (fx_ + 2, y - 0.8), (fx_, y + 4)], fill=WHITE, stroke=INK,
                              stroke_width=0.8))
    return g(*parts)


def leg(x, y, w, h, colour, paw=None):
    """A stubby leg hanging from (x, y) to the ground at y + h."""
    return g(rect(x - w / 2, y, w, h, w / 2.2, fill=colour, **OUT),
             ellipse(x + w * 0.15, y + h - w * 0.2, w * 0.62, w * 0.36, fill=paw or colour, **OUT))


def triangle_ear(x, y, w, h, lean, colour, inner):
    tip = (x + lean, y - h)
    return g(poly([(x - w / 2, y), tip, (x + w / 2, y)], fill=colour, **OUT),
             poly([(x - w * 0.25, y - 1), (tip[0] * 0.85 + x * 0.15, tip[1] * 0.8 + y * 0.2), (x + w * 0.25, y - 1)],
                  fill=inner))


def bushy_tail(x, y, length, angle, colour, tip, width=14):
    """A fox's tail from its root at (x, y) curling up and back; angle in degrees from the
    horizontal (pointing left), tip the colour of its end."""
    a = math.radians(angle)
    ex, ey = x - math.cos(a) * length, y - math.sin(a) * length
    mx, my = x - math.cos(a - 0.5) * length * 0.6, y - math.sin(a - 0.5) * length * 0.6 + 6
    body = (f"M{fmt(x)},{fmt(y - width * 0.4)} Q{fmt(mx)},{fmt(my - width)} {fmt(ex)},{fmt(ey - width * 0.5)} "
            f"Q{fmt(ex - width * 0.8)},{fmt(ey + width * 0.4)} {fmt(ex + width * 0.2)},{fmt(ey + width * 0.7)} "
            f"Q{fmt(mx + width * 0.3)},{fmt(my + width * 0.6)} {fmt(x)},{fmt(y + width * 0.5)} Z")
    tipped = circle(ex, ey, width * 0.72, fill=tip, **OUT)
    return g(path(body, fill=colour, **OUT), tipped)


def flame_tip(d, x, y, s, colour, hot, power, swing):
    return g(fx.glow(d, x, y - s * 0.4, s * (1.4 + power), colour, 0.5 + 0.4 * power),
             fx.place(fx.flame(s * (1.5 + 0.5 * power), s * 0.95, colour, hot, swing * 0.2), x, y + s * 0.3))


# ---------------------------------------------------------------- the figures


def wisp(d, p):
    """g0: a little forest spirit, the stand-in for any figure without atlases of its own."""
    body = path("M-16,-6 Q-20,-30 -14,-40 L14,-40 Q20,-30 16,-6 Q0,2 -16,-6 Z", fill="#f4f2ea", **OUT)
    head = circle(0, -50, 19, fill="#f7f6f0", **OUT)
    sprout = g(path(f"M0,-69 Q{fmt(2 + p.swing * 3)},-80 {fmt(p.swing * 4)},-86", fill="none", stroke=JADE_DARK,
                    stroke_width=2.4),
               fx.place(fx.leaf(14, JADE, JADE_LIGHT), 7 + p.swing * 4, -86, -30),
               fx.place(fx.leaf(11, JADE, JADE_LIGHT), -6 + p.swing * 4, -84, -150))
    face = g(eye(7, -51, 3.2, 4.2, p.blink), eye(-4, -51, 3.0, 4.0, p.blink),
             mouth(2, -42, 6, p.mouth))
    arms = g(path(f"M-14,-26 Q-24,{fmt(-22 - p.arm * 14)} -26,{fmt(-16 - p.arm * 18)}", fill="none", stroke=INK,
                  stroke_width=5, stroke_linecap="round"),
             path(f"M-14,-26 Q-24,{fmt(-22 - p.arm * 14)} -26,{fmt(-16 - p.arm * 18)}", fill="none", stroke="#f4f2ea",
                  stroke_width=2.6, stroke_linecap="round"))
    glow = fx.glow(d, 10, -40, 30 * p.power, JADE_LIGHT, p.power)
    return g(glow, arms, body, head, face, sprout)


def fox(d, p, fur, light, dark, tails=1, tail_flame=None, marks=None, scale=1.0):
    """The kitsune: a fox on four stubby legs, a big head, flame-tipped tails."""
    parts = []
    # Tails fan out behind; each sways a little later than the last.
    for i in range(tails):
        spread = (i - (tails - 1) / 2) * 22
        angle = -20 + spread + p.swing * 10 + (i * 4 if p.swing else 0)
        a = math.radians(angle)
        root = (-20, -24)
        length = 34 + (6 if tails > 1 else 0)
        parts.append(bushy_tail(root[0], root[1], length, 60 + angle, fur, light, 13))
        if tail_flame:
            ex = root[0] - math.cos(math.radians(60 + angle)) * length
            ey = root[1] - math.sin(math.radians(60 + angle)) * length
            parts.append(flame_tip(d, ex, ey - 4, 7, tail_flame[0], tail_flame[1], p.power, p.swing))
    front_paw = -p.arm * 10
    parts += [leg(-14, -18, 9, 18, shade(fur, 0.8), dark), leg(10, -18, 9, 18, shade(fur, 0.8), dark),
              ellipse(-2, -26, 23, 14, fill=fur, **OUT),
              ellipse(4, -22, 11, 8, fill=light),
              leg(-6, -16, 9, 16, fur, dark), leg(16, -16 + front_paw * 0.3, 9, 16 + front_paw * -0.2, fur, dark)]
    hx, hy = 17, -47
    parts += [triangle_ear(hx - 8, hy - 13, 12, 17, -3, fur, dark), triangle_ear(hx + 6, hy - 15, 12, 18, 3, fur, dark),
              circle(hx, hy, 18, fill=fur, **OUT),
              path(f"M{fmt(hx + 6)},{fmt(hy - 2)} Q{fmt(hx + 24)},{fmt(hy - 1)} {fmt(hx + 29)},{fmt(hy + 5)} "
                   f"Q{fmt(hx + 20)},{fmt(hy + 13)} {fmt(hx + 4)},{fmt(hy + 12)} Z", fill=light, **OUT),
              circle(hx + 28, hy + 4, 3, fill=INK),
              path(f"M{fmt(hx - 12)},{fmt(hy + 6)} Q{fmt(hx - 4)},{fmt(hy + 16)} {fmt(hx + 6)},{fmt(hy + 12)}",
                   fill=light, stroke="none")]
    if marks:
        parts.append(path(f"M{fmt(hx - 2)},{fmt(hy - 16)} L{fmt(hx + 3)},{fmt(hy - 8)} L{fmt(hx + 7)},{fmt(hy - 16)}",
                          fill="none", stroke=marks, stroke_width=2.6, stroke_linecap="round"))
        parts.append(path(f"M{fmt(hx + 10)},{fmt(hy - 6)} l6,-2", stroke=marks, stroke_width=2.2, stroke_linecap="round"))
    parts += [eye(hx + 10, hy - 3, 3.6, 4.6, p.blink), mouth(hx + 19, hy + 9, 9, p.mouth, fangs=True)]
    return g(*parts, transform=f"scale({fmt(scale)})" if scale != 1 else None)


def kitsune_cub(d, p):
    return fox(d, p, ORANGE, PARCH, BRONZE_DARK, 1, (ORANGE, YELLOW), scale=1.12)


def kitsune_sage(d, p):
    return g(fox(d, p, "#f6f1e4", WHITE, SILVER_DARK, 3, (RED_LIGHT, GOLD_LIGHT), marks=RED, scale=1.22),
             fx.glow(d, 30, -62, 20 * p.power, GOLD_LIGHT, p.power))


def tanuki(d, p, fur, belly, mask, big=False):
    """A round tanuki on two short legs: the monk with his stone drum, or the great sand one."""
    s = 1.0
    parts = [
        # Striped tail behind.
        g(ellipse(-24, -20 - p.swing * 2, 12, 18, fill=fur, transform=f"rotate({fmt(-30 + p.swing * 8)} -24 -20)", **OUT),
          ellipse(-27, -28 - p.swing * 2, 9, 3, fill=mask, transform=f"rotate({fmt(-30 + p.swing * 8)} -24 -20)")),
        leg(-10, -14, 11, 14, shade(fur, 0.75), mask), leg(10, -14, 11, 14, shade(fur, 0.75), mask),
        ellipse(0, -30, 24, 25, fill=fur, **OUT),
        ellipse(4, -27, 15, 17, fill=belly),
        circle(-13, -60, 7, fill=fur, **OUT), circle(13, -62, 7, fill=fur, **OUT),
        circle(-13, -60, 3.5, fill=mask), circle(13, -62, 3.5, fill=mask),
        circle(3, -54, 18, fill=fur, **OUT),
        path("M-12,-56 Q-4,-48 4,-54 Q12,-48 20,-56 Q14,-44 4,-46 Q-6,-44 -12,-56 Z", fill=mask),
        ellipse(13, -47, 9, 6, fill=belly, **THIN),
        circle(20, -48, 2.6, fill=INK),
        eye(-2, -54, 3, 3.6, p.blink, angry=1 if big else 0), eye(11, -54, 3, 3.6, p.blink, angry=1 if big else 0),
        mouth(15, -42, 7, p.mouth, fangs=big),
    ]
    if not big:
        # Leaf on the head, prayer beads and the stone drum held at the belly.
        parts.append(fx.place(fx.leaf(16, JADE, JADE_LIGHT), 2, -74, -20 + p.swing * 6))
        parts.append(path("M-12,-40 Q4,-30 18,-40", fill="none", stroke=RED_DARK, stroke_width=4,
                          stroke_dasharray="0.1 5", stroke_linecap="round"))
        drum_y = -22 - p.arm * 4
        parts += [ellipse(16, drum_y, 12, 10, fill=SILVER_DARK, **OUT), ellipse(16, drum_y - 4, 12, 5, fill=SILVER, **OUT)]
        stick_angle = -70 * p.arm + 40 * p.power
        parts.append(fx.place(g(rect(-2, -20, 4, 22, 2, fill=WOOD_LIGHT, **THIN), circle(0, -21, 4, fill=RED, **THIN)),
                              20, -30, stick_angle))
        parts.append(fx.glow(d, 16, drum_y - 4, 24 * p.power, GOLD_LIGHT, p.power))
    else:
        for x, y, r in ((-10, -36, 6), (12, -20, 5), (-14, -18, 4)):
            parts.append(path(f"M{x - r},{y} q{r},{-r} {2 * r},0 q{-r},{r * 0.6} {-r * 0.4},{r * 0.2}", fill="none",
                              stroke=SKY_DARK, stroke_width=2.2, stroke_linecap="round"))
        parts.append(path("M-8,-60 q6,-4 12,0 M6,-62 q6,-4 12,0", fill="none", stroke=SKY_DARK, stroke_width=2))
        parts.append(fx.glow(d, 18, -40, 30 * p.power, YELLOW, p.power * 0.8))
    return g(*parts, transform=f"scale({fmt(s)})" if s != 1 else None)


def tanuki_monk(d, p):
    return g(tanuki(d, p, WOOD, PARCH, WOOD_DARK), transform="scale(1.15)")


def shuukaku(d, p):
    return g(tanuki(d, p, "#d8b878", "#f0dcaa", BRONZE_DARK, big=True), transform="scale(1.75)")


def crow(d, p):
    """g32: the crow scout, hovering on its wings, a red scarf flying."""
    flap = math.sin(p.swing * 1.6) * 18 - p.arm * 20
    wing = (f"M-4,-44 C-30,{fmt(-60 - flap)} -46,{fmt(-50 - flap)} -52,{fmt(-36 - flap * 0.6)} "
            f"C-40,{fmt(-36 - flap * 0.4)} -34,-30 -22,-28 C-28,-24 -30,-20 -30,-16 C-18,-20 -8,-26 -4,-30 Z")
    parts = [path(wing, fill=INDIGO_DARK, **OUT),
             path("M-10,-12 L-24,-4 L-12,-8 L-20,2 L-6,-6 Z", fill=INDIGO_DARK, **OUT),
             path("M2,-4 L2,4 M8,-4 L8,4", stroke=GOLD_DARK, stroke_width=2.4, stroke_linecap="round"),
             ellipse(2, -26, 17, 20, fill=INDIGO, **OUT),
             ellipse(6, -22, 9, 12, fill="#4d63a8"),
             circle(10, -50, 16, fill=INDIGO, **OUT),
             path(f"M20,-54 L{fmt(40 + p.mouth * 2)},-48 L22,-44 Z", fill=GOLD, **OUT),
             path(f"M21,-45 L{fmt(36)},{fmt(-44 + p.mouth * 8)} L20,-41 Z", fill=GOLD_DARK, **OUT),
             eye(16, -53, 3.4, 4.2, p.blink, angry=0.6),
             path(f"M-6,-36 Q6,-30 18,-36 L16,-30 Q6,-26 -4,-30 Z", fill=RED, **THIN),
             path(f"M-4,-34 C-16,{fmt(-34 + p.swing * 4)} -22,{fmt(-28 - p.swing * 4)} -34,{fmt(-30 + p.swing * 6)} "
                  f"L-32,{fmt(-24 + p.swing * 6)} C-20,-24 -14,-28 -4,-29 Z", fill=RED, **THIN)]
    wing2 = path(f"M6,-40 C0,{fmt(-60 - flap)} 24,{fmt(-66 - flap)} 30,{fmt(-52 - flap * 0.6)} C20,-48 16,-40 12,-30 Z",
                 fill="#2e3c70", **OUT)
    parts.append(wing2)
    parts.append(fx.glow(d, 32, -48, 22 * p.power, SPIRIT_LIGHT, p.power))
    return g(*parts, transform="scale(1.1)")


def komainu(d, p):
    """g34: the stone lion-dog of the temple gate: a curly mane, moss on its back."""
    stone, light, dark = SILVER_DARK, SILVER, "#55606b"
    moss = JADE_DARK
    parts = [
        g(*[circle(-34 + p.swing * 3 + dx, -44 + dy, 7, fill=light, **OUT) for dx, dy in ((0, 0), (-6, -8), (4, -12))]),
        leg(-22, -24, 12, 24, dark), leg(10, -24, 12, 24, dark),
        path("M-32,-30 Q-34,-52 -10,-54 L16,-50 Q26,-40 22,-24 Q-4,-16 -32,-30 Z", fill=stone, **OUT),
        path("M-24,-46 q8,-6 16,-2 q-4,6 -16,2 Z", fill=moss),
        leg(-14, -22, 12, 22, stone), leg(18, -22, 12, 22, stone),
    ]
    hx, hy = 22, -60
    mane = [circle(hx - 14 + math.cos(math.radians(a)) * 20, hy + math.sin(math.radians(a)) * 20, 8, fill=light, **OUT)
            for a in range(100, 300, 32)]
    parts += mane
    parts += [circle(hx, hy, 19, fill=stone, **OUT),
              path(f"M{hx - 4},{hy - 18} q6,-8 14,0", fill="none", stroke=dark, stroke_width=2.5),
              ellipse(hx + 15, hy + 4, 11, 9, fill=light, **OUT),
              circle(hx + 24, hy + 1, 3, fill=INK),
              eye(hx + 6, hy - 4, 4, 4.4, p.blink, iris=GOLD, angry=1),
              mouth(hx + 14, hy + 10, 12, max(p.mouth, 0.35), fangs=True),
              circle(hx - 8, hy - 24, 4, fill=GOLD, **THIN)]
    parts.append(fx.glow(d, hx + 22, hy + 12, 26 * p.power, GOLD_LIGHT, p.power))
    return g(*parts)


def imp(d, p, colour, light, dark, big=False):
    """The -bi imps: a living flame with a face and little arms, tinted by its art; the big ones
    grow horns and a scowl."""
    flick = p.swing * 6
    s = 1.45 if big else 1.0
    tip = (fmt(-4 + flick), fmt(-78 - p.power * 8))
    outer = (f"M-20,-14 C-30,-30 -22,-50 -10,-58 C-8,-66 -6,-72 {tip[0]},{tip[1]} C6,-68 10,-60 14,-56 "
             f"C26,-46 28,-26 20,-12 Q0,0 -20,-14 Z")
    inner = (f"M-12,-16 C-18,-28 -12,-40 -4,-46 C-2,-52 {fmt(flick * 0.5)},-58 {fmt(2 + flick * 0.5)},-62 "
             f"C6,-52 16,-42 14,-22 Q0,-10 -12,-16 Z")
    parts = [fx.glow(d, 0, -34, 34 + 10 * p.power, colour, 0.5 + 0.3 * p.power),
             path(outer, fill=colour, **OUT), path(inner, fill=light)]
    if big:
        parts += [path("M-12,-48 L-20,-66 L-4,-52 Z", fill=dark, **OUT), path("M8,-50 L16,-68 L14,-48 Z", fill=dark, **OUT)]
    arm_up = p.arm * 14
    for side in (-1, 1):
        x0 = side * 17
        parts.append(path(f"M{x0},-26 Q{x0 + side * 10},{fmt(-30 - arm_up * (side > 0))} {x0 + side * 13},"
                          f"{fmt(-38 - arm_up * (side > 0) * 1.4)}", fill="none", stroke=INK, stroke_width=6,
                          stroke_linecap="round"))
        parts.append(path(f"M{x0},-26 Q{x0 + side * 10},{fmt(-30 - arm_up * (side > 0))} {x0 + side * 13},"
                          f"{fmt(-38 - arm_up * (side > 0) * 1.4)}", fill="none", stroke=colour, stroke_width=3.4,
                          stroke_linecap="round"))
    parts += [eye(7, -30, 4, 5.4, p.blink, angry=1.0 if big else 0.0), eye(-5, -30, 3.6, 5, p.blink, angry=1.0 if big else 0.0),
              mouth(3, -19, 12, max(p.mouth, 0.25 if big else 0.0), inside=dark, fangs=big)]
    parts.append(fx.glow(d, 26, -36, 22 * p.power, WHITE, p.power))
    return g(*parts, transform=f"scale({fmt(s)})")


def hachimata(d, p):
    """g12: the many-headed serpent: coils on the ground, three heads rising from them."""
    scale_c, belly = VIOLET, JADE_LIGHT
    parts = []
    for i, (x, y, rx, ry) in enumerate(((-20, -12, 34, 13), (-6, -30, 28, 12), (4, -44, 20, 10))):
        parts.append(ellipse(x, y, rx, ry, fill=shade(scale_c, 0.85 + i * 0.08), **OUT))
        parts.append(path(f"M{x - rx * 0.7},{y + ry * 0.3} Q{x},{y + ry * 0.9} {x + rx * 0.7},{y + ry * 0.3}", fill="none",
                          stroke=belly, stroke_width=3))
    for i, (bx, angle, length) in enumerate(((-24, -40, 40), (0, -8, 52), (16, 24, 40))):
        a = math.radians(angle + p.swing * 6 * (1 if i % 2 else -1) + p.lean * 0.4)
        hx = bx + math.sin(a) * length + p.power * (10 if i == 1 else 5)
        hy = -44 - math.cos(a) * length
        neck = f"M{bx},-44 Q{fmt((bx + hx) / 2 - 8)},{fmt((hy - 44) / 2)} {fmt(hx)},{fmt(hy)}"
        parts += [path(neck, fill="none", stroke=INK, stroke_width=13, stroke_linecap="round"),
                  path(neck, fill="none", stroke=shade(scale_c, 1.05), stroke_width=9, stroke_linecap="round"),
                  ellipse(hx + 6, hy, 12, 8, fill=scale_c, transform=f"rotate(-10 {fmt(hx)} {fmt(hy)})", **OUT),
                  eye(hx + 8, hy - 3, 2.4, 2.8, p.blink, iris=YELLOW, angry=0.8),
                  mouth(hx + 12, hy + 4, 8, p.mouth if i == 1 else p.mouth * 0.6, fangs=True)]
    parts.append(fx.glow(d, 40, -84, 26 * p.power, VIOLET_LIGHT, p.power))
    return g(*parts, transform="scale(1.2)")


def kaku(d, p):
    """g16: Kaku, the horned boar: a bristling back, tusks and one great horn."""
    hide, dark = "#6a4a3a", "#3a2a22"
    parts = [leg(-24, -22, 11, 22, dark, INK), leg(8, -22, 11, 22, dark, INK),
             path("M-40,-28 Q-40,-56 -10,-58 Q20,-60 30,-40 Q34,-24 20,-18 L-30,-18 Q-40,-20 -40,-28 Z", fill=hide, **OUT),
             path("M-34,-46 L-30,-62 L-24,-52 L-18,-66 L-12,-54 L-4,-68 L0,-56 L8,-64 L10,-54", fill="none",
                  stroke=INK, stroke_width=5, stroke_linejoin="round"),
             path("M-34,-46 L-30,-62 L-24,-52 L-18,-66 L-12,-54 L-4,-68 L0,-56 L8,-64 L10,-54", fill="none",
                  stroke=dark, stroke_width=2.5, stroke_linejoin="round"),
             leg(-14, -20, 11, 20, hide, INK), leg(18, -20, 11, 20, hide, INK)]
    hx, hy = 30, -40
    parts += [circle(hx, hy, 17, fill=hide, **OUT),
              triangle_ear(hx - 8, hy - 13, 10, 12, -6, hide, dark),
              ellipse(hx + 16, hy + 5, 9, 8, fill="#b08070", **OUT), circle(hx + 19, hy + 3, 1.6, fill=INK),
              circle(hx + 19, hy + 8, 1.6, fill=INK),
              path(f"M{hx + 10},{hy - 8} Q{hx + 22},{hy - 30} {hx + 34},{fmt(hy - 36 - p.power * 4)} "
                   f"Q{hx + 24},{hy - 18} {hx + 18},{hy - 4} Z", fill=BONE, **OUT),
              path(f"M{hx + 12},{hy + 10} q8,4 10,-6", fill=WHITE, **THIN),
              eye(hx + 6, hy - 4, 2.6, 3, p.blink, iris=RED, angry=1.2),
              mouth(hx + 12, hy + 13, 8, p.mouth)]
    parts.append(fx.glow(d, hx + 34, hy - 34, 20 * p.power, ORANGE_LIGHT, p.power))
    return g(*parts, transform="scale(1.25)")


def nekomata(d, p):
    """g18: the two-tailed cat, ghost fire on each tail's tip."""
    fur, light, dark = "#8a7aa8", "#d8cce8", "#4a3a6a"
    parts = []
    for i, base in enumerate((-30, -6)):
        angle = base + p.swing * 12 * (1 if i else -1)
        a = math.radians(angle)
        ex, ey = -16 - math.sin(a) * 10 - 24 * math.cos(a + 1.2), -24 - 40 * math.cos(a * 0.5)
        tail = f"M-14,-22 C-30,-26 {fmt(ex - 10)},{fmt(ey + 16)} {fmt(ex)},{fmt(ey)}"
        parts += [path(tail, fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"),
                  path(tail, fill="none", stroke=fur, stroke_width=5.5, stroke_linecap="round"),
                  flame_tip(d, ex, ey - 2, 7, CYAN, CYAN_LIGHT, p.power, p.swing)]
    parts += [leg(-8, -18, 8, 18, dark), ellipse(0, -28, 16, 18, fill=fur, **OUT), ellipse(5, -24, 8, 12, fill=light),
              leg(6, -16 - p.arm * 6, 8, 16, fur, light)]
    hx, hy = 8, -54
    parts += [triangle_ear(hx - 10, hy - 12, 12, 16, -2, fur, "#e8a0c0"), triangle_ear(hx + 6, hy - 14, 12, 16, 4, fur, "#e8a0c0"),
              circle(hx, hy, 17, fill=fur, **OUT), ellipse(hx + 9, hy + 5, 8, 6, fill=light),
              eye(hx + 3, hy - 3, 3.4, 4.4, p.blink, iris=YELLOW), eye(hx + 13, hy - 3, 3, 4.2, p.blink, iris=YELLOW),
              path(f"M{hx + 14},{hy + 3} l2,2 l2,-2", fill="none", **THIN),
              mouth(hx + 15, hy + 8, 6, p.mouth, fangs=True),
              path(f"M{hx + 12},{hy + 4} l14,-3 M{hx + 12},{hy + 6} l14,2", stroke=INK, stroke_width=1),
              path(f"M{hx - 12},{hy + 14} Q{hx},{hy + 20} {hx + 12},{hy + 14}", fill="none", stroke=RED, stroke_width=4),
              circle(hx, hy + 19, 3.5, fill=GOLD, **THIN)]
    return g(*parts, transform="scale(1.05)")


def eastern_dragon(d, p, body, belly, mane, eye_colour, horns=BONE, smoke=None):
    """A long dragon coiled on the ground, rearing its head: the grand evil one, or its shadow."""
    parts = []
    if smoke:
        parts.append(fx.glow(d, 0, -70, 120, smoke, 0.6))
    # The coils, back to front.
    coil = (f"M-110,-14 C-120,-60 -60,-70 -40,-40 C-24,-16 -70,0 -80,-20 C-86,-34 -60,-44 -50,-30 "
            f"M-50,-30 C-30,0 20,-4 30,-30 C40,-60 0,-80 -10,-100")
    parts += [path(coil, fill="none", stroke=INK, stroke_width=34, stroke_linecap="round", stroke_linejoin="round"),
              path(coil, fill="none", stroke=body, stroke_width=29, stroke_linecap="round", stroke_linejoin="round"),
              path(coil, fill="none", stroke=belly, stroke_width=8, stroke_linecap="round", stroke_dasharray="6 6",
                   transform="translate(3 6)", opacity="0.85")]
    # Spines along the back.
    for x, y in ((-104, -50), (-72, -62), (-18, -50), (6, -22), (30, -56), (14, -86)):
        parts.append(poly([(x - 5, y + 4), (x, y - 12), (x + 6, y + 4)], fill=mane, **THIN))
    # Claws on the ground.
    for x in (-60, 10):
        parts.append(path(f"M{x},-6 l-6,6 m6,-6 l0,8 m0,-8 l6,6", stroke=INK, stroke_width=3, stroke_linecap="round"))
    # The neck rising to the head.
    neck_x = -10 + p.power * 14
    parts += [path(f"M-10,-100 C-8,-130 {fmt(neck_x + 10)},-150 {fmt(neck_x + 30)},-150", fill="none", stroke=INK,
                   stroke_width=30, stroke_linecap="round"),
              path(f"M-10,-100 C-8,-130 {fmt(neck_x + 10)},-150 {fmt(neck_x + 30)},-150", fill="none", stroke=body,
                   stroke_width=25, stroke_linecap="round")]
    hx, hy = neck_x + 30, -150
    mane_sway = p.swing * 6
    for i in range(6):
        a = math.radians(150 + i * 22)
        parts.append(path(f"M{fmt(hx)},{fmt(hy)} q{fmt(math.cos(a) * 30)},{fmt(math.sin(a) * 30 + mane_sway)} "
                          f"{fmt(math.cos(a) * 44)},{fmt(math.sin(a) * 24 + mane_sway)}", fill="none", stroke=mane,
                          stroke_width=7, stroke_linecap="round"))
    head = fx.dragon_head(34, body, shade(body, 0.7), eye_colour, jaw=p.mouth)
    parts.append(fx.place(head, hx - 4, hy + 4, -8 + p.lean * 0.4))
    parts.append(fx.place(g(path("M0,0 L-22,-28 L-6,-4 Z", fill=horns, **OUT), path("M10,-4 L-6,-36 L18,-6 Z", fill=horns, **OUT)),
                          hx + 6, hy - 14))
    if p.power:
        parts.append(fx.glow(d, hx + 60, hy + 8, 40 * p.power, ORANGE_LIGHT if not smoke else VIOLET_LIGHT, p.power))
    return g(*parts)


def grand_dragon(d, p):
    return eastern_dragon(d, p, "#a8281e", GOLD, INK, YELLOW)


def kage_dragon(d, p):
    return g(eastern_dragon(d, p, "#3a2458", VIOLET_LIGHT, SHADOW, CYAN_LIGHT, horns=SILVER, smoke=VIOLET_DARK),
             transform="scale(0.88)")


def little_pumpkin(d, p):
    """g24: a pumpkin sprite hopping on two little legs, waving its vine arms."""
    parts = [leg(-8, -14, 8, 14, "#4f6b2a"), leg(8, -14, 8, 14, "#4f6b2a"),
             fx.place(fx.pumpkin(22), 0, -34, scale=1.0)]
    for side in (-1, 1):
        lift = p.arm * 12 if side > 0 else p.swing * 4
        vine = f"M{side * 20},-36 q{side * 10},{fmt(-4 - lift)} {side * 14},{fmt(-14 - lift)} q{side * 3},-6 {side * -2},-8"
        parts += [path(vine, fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"),
                  path(vine, fill="none", stroke=JADE, stroke_width=2.6, stroke_linecap="round")]
    parts.append(fx.place(fx.leaf(14, JADE, JADE_LIGHT), 6, -60, -30 + p.swing * 10))
    parts.append(fx.glow(d, 0, -36, 30 * (0.4 + p.power), YELLOW, 0.3 + 0.5 * p.power))
    return g(*parts, transform="scale(1.05)")


def pumpkin_beast(d, p):
    """g25: the pumpkin beast: a huge pumpkin with a jagged maw and grasping vine arms."""
    orange, dark = ORANGE, BRONZE_DARK
    parts = [fx.glow(d, 0, -50, 70, ORANGE_LIGHT, 0.35 + 0.4 * p.power)]
    for side, y in ((-1, -40), (1, -46)):
        reach = 10 + (p.arm * 10 if side > 0 else 0) + p.power * 14 * (side > 0)
        vine = (f"M{side * 36},{y} C{side * (50 + reach)},{y - 10} {side * (56 + reach)},{y + 16} {side * (44 + reach)},{y + 26} "
                f"M{side * (44 + reach)},{y + 26} l{side * 8},4 m{side * -8},-4 l{side * 2},9")
        parts += [path(vine, fill="none", stroke=INK, stroke_width=8, stroke_linecap="round"),
                  path(vine, fill="none", stroke="#4f6b2a", stroke_width=4.5, stroke_linecap="round")]
    parts += [ellipse(0, -46, 44, 38, fill=orange, **OUT)]
    for dx in (-26, -10, 10, 26):
        parts.append(path(f"M{dx},-82 Q{dx * 1.4},-46 {dx},-10", fill="none", stroke=dark, stroke_width=2, opacity="0.7"))
    jaw = 10 + p.mouth * 12
    parts += [rect(-6, -96, 10, 16, 3, fill="#4f6b2a", transform=f"rotate({fmt(-12 + p.swing * 6)} 0 -88)", **OUT),
              poly([(-26, -62), (-8, -52), (-24, -46)], fill=YELLOW, **THIN),
              poly([(28, -64), (12, -52), (28, -46)], fill=YELLOW, **THIN),
              path(f"M-30,-34 L-20,-30 L-14,-36 L-6,-28 L2,-36 L10,-28 L18,-36 L24,-30 L32,-34 "
                   f"Q24,{fmt(-34 + jaw * 2)} 0,{fmt(-32 + jaw * 2.2)} Q-24,{fmt(-34 + jaw * 2)} -30,-34 Z",
                   fill=YELLOW, **THIN),
              path(f"M-20,{fmt(-26 + jaw)} L-14,{fmt(-32 + jaw)} L-6,{fmt(-24 + jaw)} L2,{fmt(-32 + jaw)} L10,{fmt(-24 + jaw)} "
                   f"L18,{fmt(-32 + jaw)}", fill="none", stroke=INK, stroke_width=1.6)]
    for x in (-24, 22):
        parts.append(leg(x, -14, 12, 14, "#4f6b2a"))
    return g(*parts, transform="scale(1.3)")


def wukong(d, p):
    """g158: the monkey king, summoned to fight: golden fur, a gold circlet, his red staff."""
    fur, face, dark = "#c8862c", "#f6dfc0", "#7a4a1a"
    staff_angle = -40 - p.arm * 90 + p.power * 130
    staff = g(rect(-4, -62, 8, 124, 4, fill=RED, **OUT), rect(-5, -66, 10, 14, 3, fill=GOLD, **OUT),
              rect(-5, 52, 10, 14, 3, fill=GOLD, **OUT))
    parts = [
        path(f"M-14,-20 C-30,-20 -34,{fmt(-44 + p.swing * 6)} -24,{fmt(-56 + p.swing * 8)}", fill="none", stroke=INK,
             stroke_width=7, stroke_linecap="round"),
        path(f"M-14,-20 C-30,-20 -34,{fmt(-44 + p.swing * 6)} -24,{fmt(-56 + p.swing * 8)}", fill="none", stroke=fur,
             stroke_width=4, stroke_linecap="round"),
        leg(-7, -22, 10, 22, dark), leg(8, -22, 10, 22, fur, dark),
        path("M-16,-22 L-14,-52 Q0,-58 14,-52 L16,-22 Q0,-16 -16,-22 Z", fill=fur, **OUT),
        path("M-8,-50 L10,-24", stroke=RED, stroke_width=6),
        path("M-14,-54 Q0,-46 14,-54 L12,-48 Q0,-42 -12,-48 Z", fill=RED, **THIN),
        fx.place(staff, 16, -44, staff_angle),
        circle(18, -44, 6, fill=fur, **OUT),
    ]
    hx, hy = 4, -72
    parts += [circle(hx - 16, hy, 7, fill=face, **OUT), circle(hx, hy, 18, fill=fur, **OUT),
              path(f"M{hx - 6},{hy - 8} Q{hx + 6},{hy - 14} {hx + 18},{hy - 6} Q{hx + 22},{hy + 8} {hx + 12},{hy + 14} "
                   f"Q{hx},{hy + 16} {hx - 4},{hy + 6} Z", fill=face, **OUT),
              path(f"M{hx - 17},{hy - 8} Q{hx},{hy - 20} {hx + 17},{hy - 9}", fill="none", stroke=GOLD, stroke_width=4),
              circle(hx + 2, hy - 15, 3, fill=RED, **THIN),
              eye(hx + 6, hy - 1, 2.8, 3.6, p.blink, angry=0.6), eye(hx + 15, hy - 1, 2.6, 3.4, p.blink, angry=0.6),
              mouth(hx + 12, hy + 9, 8, p.mouth, fangs=True)]
    parts.append(fx.glow(d, 40, -70, 30 * p.power, GOLD_LIGHT, p.power))
    return g(*parts, transform="scale(1.15)")


def imp_figure(folder, name, colours, big, art):
    light, main, dark = colours
    look = (f"big horned {art} flame imp, scowling" if big else f"little {art} flame imp")
    return Figure(folder, name, lambda d, p: imp(d, p, main, light, dark, big), 170 if big else 130,
                  150 if big else 110, 16 if big else 14, True, look)


# Folder -> figure. Sizes are the canvas at battle size (the units stand about 110 px tall).
FIGURES = {
    "g0": Figure("g0", "forest spirit", wisp, 120, 110, 12, True, "little white forest spirit with a sprout"),
    "g30": Figure("g30", "Kitsune Cub", kitsune_cub, 150, 100, 18, False, "orange fox cub, one flame-tipped tail"),
    "g31": Figure("g31", "Tanuki Monk", tanuki_monk, 130, 110, 14, False, "round tanuki with prayer beads and a stone drum"),
    "g32": Figure("g32", "Karasu Scout", crow, 150, 110, 20, True, "crow scout with a red scarf, hovering"),
    "g33": Figure("g33", "Kitsune Sage", kitsune_sage, 180, 120, 20, False, "white fox with three flame tails and red marks"),
    "g34": Figure("g34", "Stone Komainu", komainu, 170, 120, 20, False, "stone lion-dog, curly mane, moss, gold eyes"),
    "g2": imp_figure("g2", "Ninpobi", (SPIRIT_LIGHT, SKY, SKY_DARK), False, "blue ninjutsu"),
    "g3": imp_figure("g3", "Wujubi", (JADE_LIGHT, JADE, JADE_DARK), False, "green wuju"),
    "g4": imp_figure("g4", "Bakubi", (ORANGE_LIGHT, RED, RED_DARK), False, "red bakuda"),
    "g5": imp_figure("g5", "Kipobi", (VIOLET_LIGHT, VIOLET, VIOLET_DARK), False, "violet kido"),
    "g6": imp_figure("g6", "Big Ninpobi", (SPIRIT_LIGHT, SKY, SKY_DARK), True, "blue ninjutsu"),
    "g7": imp_figure("g7", "Big Wujubi", (JADE_LIGHT, JADE, JADE_DARK), True, "green wuju"),
    "g8": imp_figure("g8", "Big Bakubi", (ORANGE_LIGHT, RED, RED_DARK), True, "red bakuda"),
    "g9": imp_figure("g9", "Big Kipobi", (VIOLET_LIGHT, VIOLET, VIOLET_DARK), True, "violet kido"),
    "g12": Figure("g12", "Hachimata", hachimata, 220, 170, 16, False, "coiled violet serpent with three heads"),
    "g14": Figure("g14", "Shuukaku", shuukaku, 200, 170, 16, False, "great sand tanuki with blue markings"),
    "g16": Figure("g16", "Kaku", kaku, 200, 120, 24, False, "horned boar with a bristling back and tusks"),
    "g18": Figure("g18", "Nekomata", nekomata, 150, 110, 18, False, "two-tailed cat with ghost fire on its tails"),
    "g20": Figure("g20", "Grand Evil Dragon", grand_dragon, 340, 250, 22, False, "red dragon coiled on the ground, rearing"),
    "g24": Figure("g24", "Little Pumpkin", little_pumpkin, 120, 100, 14, False, "pumpkin sprite on little legs, vine arms"),
    "g25": Figure("g25", "Pumpkin The Beast", pumpkin_beast, 200, 150, 18, False, "huge pumpkin with a jagged maw and vine arms"),
    "g45": Figure("g45", "Kage Dragon", kage_dragon, 300, 230, 22, False, "shadow dragon, violet smoke, cyan eyes"),
    "g158": Figure("g158", "Wukong", wukong, 170, 140, 18, False, "golden monkey king with a red staff"),
}
