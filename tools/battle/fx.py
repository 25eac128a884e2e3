"""Shapes and timing helpers of the battle effects: soft glows, rings, sparks, slashes, smoke,
and the small objects that skills throw or call (shuriken, kunai, flames, leaves, runes, bones,
rocks, snakes, fists). Effects are bright shapes with a white-hot core and a coloured rim, so
they read over any background; every shape is drawn around its own origin and placed with a
transform."""
import math
import random

from svg import circle, ellipse, fmt, g, path, poly, rect, star_points, INK, WHITE


# ---------------------------------------------------------------- timing


def clamp(x, lo=0.0, hi=1.0):
    return max(lo, min(hi, x))


def smooth(x):
    x = clamp(x)
    return x * x * (3 - 2 * x)


def ramp(t, a, b):
    """0 before frame a, 1 after frame b, eased between."""
    if b == a:
        return 1.0 if t >= a else 0.0
    return smooth((t - a) / (b - a))


def window(t, a, peak, b):
    """Rises from frame a to 1 at peak, falls back to 0 at b."""
    if t <= a or t >= b:
        return 0.0
    if t <= peak:
        return smooth((t - a) / max(peak - a, 1e-6))
    return 1.0 - smooth((t - peak) / max(b - peak, 1e-6))


def lerp(a, b, k):
    return a + (b - a) * k


def rng(name):
    """A random source fixed by a name, so a picture comes out the same on every run."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))


def place(markup, x, y, angle=0.0, scale=1.0, sx=None, opacity=None):
    t = f"translate({fmt(x)} {fmt(y)})"
    if angle:
        t += f" rotate({fmt(angle)})"
    if sx is not None:
        t += f" scale({fmt(sx)} {fmt(scale)})"
    elif scale != 1:
        t += f" scale({fmt(scale)})"
    return g(markup, transform=t, opacity=fmt(clamp(opacity)) if opacity is not None and opacity < 1 else None)


def mix(c1, c2, k):
    """The colour between two hex colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(lerp(x, y, k))) for x, y in zip(a, b))


# ---------------------------------------------------------------- light


def glow(d, x, y, r, colour, opacity=1.0, core=None):
    """A soft round light: a white or coloured centre fading out at r."""
    if r <= 0 or opacity <= 0.01:
        return ""
    fill = d.rad([(0, core or colour, 0.95), (0.35, colour, 0.55), (1, colour, 0)])
    return circle(x, y, r, fill=fill, opacity=fmt(clamp(opacity)))


def oval_glow(d, x, y, rx, ry, colour, opacity=1.0):
    if rx <= 0 or ry <= 0 or opacity <= 0.01:
        return ""
    fill = d.rad([(0, colour, 0.8), (0.5, colour, 0.35), (1, colour, 0)])
    return ellipse(x, y, rx, ry, fill=fill, opacity=fmt(clamp(opacity)))


def ring(x, y, r, width, colour, opacity=1.0, ry=None):
    """A bright ring (an ellipse when ry is given: a ring lying on the ground)."""
    if r <= 0 or width <= 0.2 or opacity <= 0.01:
        return ""
    ry = r if ry is None else ry
    return g(ellipse(x, y, r, ry, fill="none", stroke=colour, stroke_width=fmt(width * 1.9), stroke_opacity=0.35),
             ellipse(x, y, r, ry, fill="none", stroke=colour, stroke_width=fmt(width)),
             ellipse(x, y, r, ry, fill="none", stroke=WHITE, stroke_width=fmt(width * 0.35), stroke_opacity=0.8),
             opacity=fmt(clamp(opacity)))


def sparkle(x, y, r, colour=WHITE, opacity=1.0, angle=0.0):
    """A four-pointed twinkle."""
    if r <= 0.3 or opacity <= 0.01:
        return ""
    k = r * 0.22
    d = (f"M0,{fmt(-r)} Q{fmt(k)},{fmt(-k)} {fmt(r)},0 Q{fmt(k)},{fmt(k)} 0,{fmt(r)} "
         f"Q{fmt(-k)},{fmt(k)} {fmt(-r)},0 Q{fmt(-k)},{fmt(-k)} 0,{fmt(-r)} Z")
    return place(path(d, fill=colour), x, y, angle, opacity=opacity)


def starburst(x, y, inner, outer, n, colour, opacity=1.0, angle=0.0, core=WHITE):
    """A spiky impact star: coloured spikes with a white centre."""
    if outer <= 0 or opacity <= 0.01:
        return ""
    pts = star_points(0, 0, outer, inner, n, -90 + angle)
    small = star_points(0, 0, outer * 0.55, inner * 0.6, n, -90 + angle)
    return place(g(poly(pts, fill=colour, stroke=mix(colour, INK, 0.35), stroke_width=1.5, stroke_linejoin="round"),
                   poly(small, fill=core)), x, y, opacity=opacity)


def rays(x, y, r0, r1, n, colour, width, opacity=1.0, angle=0.0):
    """Thin rays pointing out from a centre."""
    if opacity <= 0.01 or r1 <= r0:
        return ""
    out = []
    for i in range(n):
        a = math.radians(angle + i * 360 / n)
        c, s = math.cos(a), math.sin(a)
        out.append(path(f"M{fmt(x + c * r0)},{fmt(y + s * r0)} L{fmt(x + c * r1)},{fmt(y + s * r1)}", stroke=colour,
                        stroke_width=fmt(width), stroke_linecap="round"))
    return g(*out, opacity=fmt(clamp(opacity)))


def streak(x0, y0, x1, y1, width, colour, opacity=1.0):
    """A tapered line, thick at (x1, y1): a trail or a speed line."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    if length < 0.5 or opacity <= 0.01:
        return ""
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    pts = [(x0, y0), (x1 + nx, y1 + ny), (x1 + dx / length * width * 0.5, y1 + dy / length * width * 0.5),
           (x1 - nx, y1 - ny)]
    return poly(pts, fill=colour, opacity=fmt(clamp(opacity)))


def crescent(r, thickness, a0, a1, colour, opacity=1.0, core=WHITE):
    """A slash: a crescent along the circle of radius r from angle a0 to a1 (degrees, clockwise
    on screen), thickest in its middle, centred on the origin."""
    if opacity <= 0.01 or thickness <= 0.3:
        return ""
    steps = 18
    outer, inner, inner2 = [], [], []
    for i in range(steps + 1):
        k = i / steps
        a = math.radians(lerp(a0, a1, k))
        w = thickness * math.sin(math.pi * k) ** 0.8
        outer.append((r * math.cos(a), r * math.sin(a)))
        inner.append(((r - w) * math.cos(a), (r - w) * math.sin(a)))
        inner2.append(((r - w * 0.45) * math.cos(a), (r - w * 0.45) * math.sin(a)))
    body = outer + inner[::-1]
    hot = outer + inner2[::-1]
    return g(poly(body, fill=colour, stroke=mix(colour, INK, 0.3), stroke_width=1.2, stroke_linejoin="round"),
             poly(hot, fill=core), opacity=fmt(clamp(opacity)))


def bolt(x0, y0, x1, y1, r, colour, width=5, opacity=1.0, jitter=12):
    """A jagged lightning bolt from (x0, y0) to (x1, y1)."""
    if opacity <= 0.01:
        return ""
    pts = [(x0, y0)]
    n = 6
    for i in range(1, n):
        k = i / n
        pts.append((lerp(x0, x1, k) + r.uniform(-jitter, jitter), lerp(y0, y1, k) + r.uniform(-jitter / 2, jitter / 2)))
    pts.append((x1, y1))
    d = "M" + " L".join(f"{fmt(a)},{fmt(b)}" for a, b in pts)
    return g(path(d, fill="none", stroke=colour, stroke_width=fmt(width * 2.2), stroke_opacity=0.35,
                  stroke_linejoin="round", stroke_linecap="round"),
             path(d, fill="none", stroke=colour, stroke_width=fmt(width), stroke_linejoin="round",
                  stroke_linecap="round"),
             path(d, fill="none", stroke=WHITE, stroke_width=fmt(width * 0.4), stroke_linejoin="round",
                  stroke_linecap="round"), opacity=fmt(clamp(opacity)))


def puff(x, y, r, colour, opacity=1.0, shade=None):
    """A round cloud of smoke or dust."""
    if r <= 0.5 or opacity <= 0.01:
        return ""
    shade = shade or mix(colour, INK, 0.25)
    lobes = [(-0.55, 0.1, 0.62), (0.5, 0.15, 0.6), (0, -0.3, 0.7), (-0.2, 0.25, 0.6), (0.25, 0.3, 0.55)]
    dark = [circle(x + dx * r, y + dy * r + r * 0.12, rr * r, fill=shade) for dx, dy, rr in lobes]
    light = [circle(x + dx * r, y + dy * r, rr * r * 0.9, fill=colour) for dx, dy, rr in lobes]
    return g(*dark, *light, opacity=fmt(clamp(opacity)))


# ---------------------------------------------------------------- objects (around their origin)

OUTLINE = dict(stroke=INK, stroke_width=1.6, stroke_linejoin="round")


def shuriken(s, colour, hole="#2b1a10"):
    pts = star_points(0, 0, s, s * 0.32, 4, -90)
    return g(poly(pts, fill=colour, **OUTLINE), circle(0, 0, s * 0.18, fill=hole),
             path(f"M0,{fmt(-s)} L{fmt(s * 0.2)},{fmt(-s * 0.2)}", stroke=WHITE, stroke_width=1.2, stroke_opacity=0.8))


def kunai(s, colour, wrap="#4a2c17"):
    """Pointing along +x, s its length."""
    return g(circle(-s * 0.45, 0, s * 0.1, fill="none", stroke=INK, stroke_width=2.4),
             rect(-s * 0.36, -s * 0.06, s * 0.4, s * 0.12, s * 0.04, fill=wrap, **OUTLINE),
             path(f"M{fmt(s * 0.04)},0 L{fmt(s * 0.2)},{fmt(-s * 0.13)} L{fmt(s * 0.55)},0 "
                  f"L{fmt(s * 0.2)},{fmt(s * 0.13)} Z", fill=colour, **OUTLINE))


def needle(s, colour):
    return g(path(f"M{fmt(-s / 2)},0 L{fmt(s / 2)},0", stroke=INK, stroke_width=3.6, stroke_linecap="round"),
             path(f"M{fmt(-s / 2)},0 L{fmt(s / 2)},0", stroke=colour, stroke_width=1.8, stroke_linecap="round"))


def fireball(d, s, colour, hot):
    """A flame flying along +x: round head ahead, a flickering tail behind."""
    tail = (f"M{fmt(s * 0.5)},0 C{fmt(s * 0.5)},{fmt(-s * 0.55)} {fmt(-s * 0.2)},{fmt(-s * 0.5)} {fmt(-s * 1.4)},"
            f"{fmt(-s * 0.15)} C{fmt(-s * 0.7)},{fmt(-s * 0.05)} {fmt(-s * 0.9)},{fmt(s * 0.2)} {fmt(-s * 1.2)},"
            f"{fmt(s * 0.35)} C{fmt(-s * 0.3)},{fmt(s * 0.55)} {fmt(s * 0.5)},{fmt(s * 0.5)} {fmt(s * 0.5)},0 Z")
    return g(glow(d, 0, 0, s * 1.6, colour, 0.7), path(tail, fill=colour, stroke=mix(colour, INK, 0.3),
                                                          stroke_width=1.2),
             circle(s * 0.05, 0, s * 0.38, fill=hot), circle(s * 0.1, 0, s * 0.2, fill=WHITE))


def flame(h, w, colour, hot, lean=0.0):
    """An upward flame tongue standing on its origin."""
    tip = lean * h
    outer = (f"M{fmt(-w / 2)},0 C{fmt(-w / 2)},{fmt(-h * 0.45)} {fmt(tip - w * 0.1)},{fmt(-h * 0.6)} {fmt(tip)},{fmt(-h)} "
             f"C{fmt(tip + w * 0.35)},{fmt(-h * 0.55)} {fmt(w / 2)},{fmt(-h * 0.4)} {fmt(w / 2)},0 "
             f"Q0,{fmt(h * 0.12)} {fmt(-w / 2)},0 Z")
    inner = (f"M{fmt(-w / 4)},0 C{fmt(-w / 4)},{fmt(-h * 0.3)} {fmt(tip * 0.6)},{fmt(-h * 0.4)} {fmt(tip * 0.6)},"
             f"{fmt(-h * 0.62)} C{fmt(tip * 0.6 + w * 0.2)},{fmt(-h * 0.35)} {fmt(w / 4)},{fmt(-h * 0.25)} {fmt(w / 4)},0 Z")
    return g(path(outer, fill=colour, stroke=mix(colour, INK, 0.35), stroke_width=1.2), path(inner, fill=hot))


def leaf(s, colour, vein):
    return g(path(f"M{fmt(-s / 2)},0 Q0,{fmt(-s * 0.4)} {fmt(s / 2)},0 Q0,{fmt(s * 0.4)} {fmt(-s / 2)},0 Z", fill=colour,
                  stroke=mix(colour, INK, 0.4), stroke_width=1),
             path(f"M{fmt(-s / 2)},0 L{fmt(s * 0.4)},0", stroke=vein, stroke_width=1))


def petal(s, colour):
    return path(f"M0,0 C{fmt(-s * 0.5)},{fmt(-s * 0.3)} {fmt(-s * 0.3)},{fmt(-s)} 0,{fmt(-s * 0.8)} "
                f"C{fmt(s * 0.3)},{fmt(-s)} {fmt(s * 0.5)},{fmt(-s * 0.3)} 0,0 Z", fill=colour,
                stroke=mix(colour, INK, 0.3), stroke_width=1)


def plus(s, colour):
    k = s * 0.32
    pts = [(-k, -s), (k, -s), (k, -k), (s, -k), (s, k), (k, k), (k, s), (-k, s), (-k, k), (-s, k), (-s, -k), (-k, -k)]
    return g(poly(pts, fill=colour, stroke=mix(colour, INK, 0.4), stroke_width=1.2),
             poly([(x * 0.5, y * 0.5) for x, y in pts], fill=WHITE, fill_opacity=0.7))


def droplet(s, colour):
    return g(path(f"M0,{fmt(-s)} C{fmt(s * 0.5)},{fmt(-s * 0.3)} {fmt(s * 0.6)},{fmt(s * 0.5)} 0,{fmt(s * 0.55)} "
                  f"C{fmt(-s * 0.6)},{fmt(s * 0.5)} {fmt(-s * 0.5)},{fmt(-s * 0.3)} 0,{fmt(-s)} Z", fill=colour,
                  stroke=mix(colour, INK, 0.35), stroke_width=1),
             circle(-s * 0.15, s * 0.1, s * 0.14, fill=WHITE, fill_opacity=0.8))


RUNES = ["M-5,-6 L5,-6 M0,-6 L0,6 M-5,6 L5,6", "M-5,-6 L5,6 M5,-6 L-5,6 M-5,0 L5,0",
         "M-5,6 L0,-6 L5,6 M-3,1 L3,1", "M-5,-5 L5,-5 L-5,5 L5,5", "M0,-6 L0,6 M-5,-2 L0,-6 L5,-2 M-5,4 L5,4",
         "M-5,-6 Q6,-6 0,0 Q-6,6 5,6"]


def rune(i, s, colour):
    d = RUNES[i % len(RUNES)]
    k = s / 6
    return g(path(d, fill="none", stroke=colour, stroke_width=fmt(2.6 / k), stroke_linecap="round",
                  stroke_linejoin="round"), transform=f"scale({fmt(k)})")


def skull(s, colour=WHITE):
    return g(path(f"M{fmt(-s)},{fmt(s * 0.1)} C{fmt(-s)},{fmt(-s * 1.1)} {fmt(s)},{fmt(-s * 1.1)} {fmt(s)},{fmt(s * 0.1)} "
                  f"L{fmt(s * 0.6)},{fmt(s * 0.45)} L{fmt(s * 0.55)},{fmt(s * 0.8)} L{fmt(-s * 0.55)},{fmt(s * 0.8)} "
                  f"L{fmt(-s * 0.6)},{fmt(s * 0.45)} Z", fill=colour, **OUTLINE),
             circle(-s * 0.38, -s * 0.05, s * 0.26, fill=INK), circle(s * 0.38, -s * 0.05, s * 0.26, fill=INK),
             path(f"M0,{fmt(s * 0.2)} L{fmt(s * 0.12)},{fmt(s * 0.42)} L{fmt(-s * 0.12)},{fmt(s * 0.42)} Z", fill=INK))


def bone(s, colour):
    k = s / 2
    knob = s * 0.16
    return g(rect(-k, -s * 0.08, s, s * 0.16, s * 0.06, fill=colour, **OUTLINE),
             *[circle(x, y, knob, fill=colour, **OUTLINE) for x in (-k, k) for y in (-knob * 0.8, knob * 0.8)],
             rect(-k + knob * 0.5, -s * 0.07, s - knob, s * 0.14, fill=colour))


def rock(s, colour, seed_shift=0):
    pts = []
    n = 7
    for i in range(n):
        a = math.radians(i * 360 / n + seed_shift * 17)
        k = 0.75 + 0.25 * math.sin(i * 2.3 + seed_shift)
        pts.append((s * k * math.cos(a), s * k * math.sin(a)))
    return g(poly(pts, fill=colour, **OUTLINE),
             poly([(x * 0.5 - s * 0.15, y * 0.5 - s * 0.2) for x, y in pts[:4]], fill=WHITE, fill_opacity=0.25))


def pumpkin(s, colour="#e8842c", dark="#a8501a"):
    return g(ellipse(0, 0, s, s * 0.82, fill=colour, **OUTLINE),
             ellipse(0, 0, s * 0.45, s * 0.8, fill="none", stroke=dark, stroke_width=1.5),
             rect(-s * 0.12, -s * 1.05, s * 0.24, s * 0.3, s * 0.05, fill="#4f6b2a", **OUTLINE),
             poly([(-s * 0.45, -s * 0.15), (-s * 0.15, -s * 0.3), (-s * 0.2, 0)], fill="#ffd84a"),
             poly([(s * 0.45, -s * 0.15), (s * 0.15, -s * 0.3), (s * 0.2, 0)], fill="#ffd84a"),
             path(f"M{fmt(-s * 0.5)},{fmt(s * 0.25)} L{fmt(s * 0.5)},{fmt(s * 0.25)} L{fmt(s * 0.2)},{fmt(s * 0.5)} "
                  f"L0,{fmt(s * 0.35)} L{fmt(-s * 0.2)},{fmt(s * 0.5)} Z", fill="#ffd84a"))


def feather(s, colour, spine):
    return g(path(f"M{fmt(-s / 2)},0 Q0,{fmt(-s * 0.28)} {fmt(s / 2)},{fmt(-s * 0.05)} Q0,{fmt(s * 0.22)} {fmt(-s / 2)},0 Z",
                  fill=colour, **OUTLINE),
             path(f"M{fmt(-s * 0.6)},{fmt(s * 0.02)} L{fmt(s * 0.45)},{fmt(-s * 0.04)}", stroke=spine, stroke_width=1.2))


def fist(s, colour):
    """A big fist punching along +x."""
    return g(rect(-s * 1.2, -s * 0.45, s * 0.9, s * 0.9, s * 0.2, fill=mix(colour, INK, 0.15), **OUTLINE),
             rect(-s * 0.5, -s * 0.7, s * 1.1, s * 1.4, s * 0.45, fill=colour, **OUTLINE),
             *[path(f"M{fmt(s * 0.25)},{fmt(y)} L{fmt(s * 0.55)},{fmt(y)}", stroke=INK, stroke_width=1.4,
                    stroke_opacity=0.6) for y in (-s * 0.35, 0, s * 0.35)],
             path(f"M{fmt(-s * 0.3)},{fmt(-s * 0.45)} Q0,{fmt(-s * 0.62)} {fmt(s * 0.3)},{fmt(-s * 0.5)}", stroke=WHITE,
                  stroke_width=2, fill="none", stroke_opacity=0.6))


def hammer(s, head, handle="#7b4a26"):
    """A war hammer standing on its handle's end, head up."""
    return g(rect(-s * 0.08, -s * 1.4, s * 0.16, s * 1.4, s * 0.05, fill=handle, **OUTLINE),
             rect(-s * 0.55, -s * 1.75, s * 1.1, s * 0.5, s * 0.1, fill=head, **OUTLINE),
             rect(-s * 0.5, -s * 1.72, s * 1.0, s * 0.12, fill=WHITE, fill_opacity=0.35))


def snake(length, phase, colour, belly, scale=1.0):
    """A snake slithering along +x from its tail at the origin."""
    pts = []
    n = 14
    for i in range(n + 1):
        k = i / n
        pts.append((k * length, math.sin(k * 2.4 * math.pi + phase) * 7 * scale * (0.4 + k * 0.6)))
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    hx, hy = pts[-1]
    return g(path(d, fill="none", stroke=INK, stroke_width=fmt(9 * scale), stroke_linecap="round",
                  stroke_linejoin="round"),
             path(d, fill="none", stroke=colour, stroke_width=fmt(6 * scale), stroke_linecap="round",
                  stroke_linejoin="round"),
             path(d, fill="none", stroke=belly, stroke_width=fmt(2 * scale), stroke_linecap="round",
                  stroke_dasharray=fmt(4 * scale)),
             ellipse(hx + 3 * scale, hy, 7 * scale, 5 * scale, fill=colour, **OUTLINE),
             circle(hx + 5 * scale, hy - 2 * scale, 1.4 * scale, fill="#ffd84a"),
             path(f"M{fmt(hx + 10 * scale)},{fmt(hy)} l{fmt(5 * scale)},{fmt(-2 * scale)} m{fmt(-5 * scale)},"
                  f"{fmt(2 * scale)} l{fmt(5 * scale)},{fmt(2 * scale)}", stroke="#d9472d", stroke_width=1.2,
                  fill="none"))


def dragon_head(s, colour, dark, eye="#ffd84a", jaw=0.0):
    """A dragon's head facing +x, its neck at the origin; jaw opens it (0 to 1)."""
    top = (f"M0,{fmt(-s * 0.35)} C{fmt(s * 0.4)},{fmt(-s * 0.75)} {fmt(s * 1.1)},{fmt(-s * 0.65)} {fmt(s * 1.6)},"
           f"{fmt(-s * 0.3)} L{fmt(s * 1.65)},{fmt(-s * 0.05 - jaw * s * 0.15)} L{fmt(s * 0.6)},{fmt(-s * 0.02)} "
           f"L0,{fmt(s * 0.15)} Z")
    bottom = (f"M{fmt(s * 0.3)},{fmt(s * 0.05)} L{fmt(s * 1.45)},{fmt(s * 0.12 + jaw * s * 0.35)} "
              f"C{fmt(s * 1.1)},{fmt(s * 0.45 + jaw * s * 0.3)} {fmt(s * 0.5)},{fmt(s * 0.45)} 0,{fmt(s * 0.35)} Z")
    horns = (f"M{fmt(s * 0.35)},{fmt(-s * 0.5)} L{fmt(-s * 0.35)},{fmt(-s * 0.95)} L{fmt(s * 0.15)},{fmt(-s * 0.4)} Z "
             f"M{fmt(s * 0.6)},{fmt(-s * 0.58)} L{fmt(s * 0.1)},{fmt(-s * 1.1)} L{fmt(s * 0.42)},{fmt(-s * 0.5)} Z")
    whisker = f"M{fmt(s * 1.5)},{fmt(-s * 0.1)} C{fmt(s * 1.3)},{fmt(s * 0.5)} {fmt(s * 0.8)},{fmt(s * 0.3)} {fmt(s * 0.4)},{fmt(s * 0.7)}"
    return g(path(horns, fill=dark, **OUTLINE), path(bottom, fill=dark, **OUTLINE), path(top, fill=colour, **OUTLINE),
             path(whisker, fill="none", stroke=INK, stroke_width=3.4, stroke_linecap="round"),
             path(whisker, fill="none", stroke=colour, stroke_width=1.6, stroke_linecap="round"),
             ellipse(s * 0.95, -s * 0.35, s * 0.13, s * 0.09, fill=eye, **OUTLINE),
             path(f"M{fmt(s * 1.3)},{fmt(-s * 0.05)} l{fmt(-s * 0.05)},{fmt(s * 0.12)} l{fmt(-s * 0.08)},{fmt(-s * 0.1)}",
                  fill=WHITE, stroke=INK, stroke_width=0.8))


def toad(s, colour, belly, eye="#ffd84a"):
    """A big summoned toad sitting on its origin, facing +x."""
    return g(ellipse(0, -s * 0.45, s, s * 0.55, fill=colour, **OUTLINE),
             ellipse(s * 0.35, -s * 0.3, s * 0.55, s * 0.32, fill=belly, **OUTLINE),
             ellipse(-s * 0.7, -s * 0.1, s * 0.35, s * 0.14, fill=colour, **OUTLINE),
             ellipse(s * 0.7, -s * 0.06, s * 0.3, s * 0.12, fill=colour, **OUTLINE),
             circle(s * 0.25, -s * 0.95, s * 0.2, fill=colour, **OUTLINE), circle(-s * 0.2, -s * 0.95, s * 0.18, fill=colour, **OUTLINE),
             circle(s * 0.28, -s * 0.97, s * 0.1, fill=eye), circle(-s * 0.17, -s * 0.97, s * 0.09, fill=eye),
             path(f"M{fmt(s * 0.1)},{fmt(-s * 0.55)} Q{fmt(s * 0.55)},{fmt(-s * 0.45)} {fmt(s * 0.95)},{fmt(-s * 0.62)}",
                  fill="none", stroke=INK, stroke_width=1.6),
             *[circle(-s * 0.4 + i * s * 0.25, -s * 0.7 + (i % 2) * s * 0.12, s * 0.05, fill=mix(colour, INK, 0.3))
               for i in range(4)])


def jaw_arc(s, upper, colour):
    """One jaw of a bite: an arc of fangs pointing to the bite's centre."""
    sign = 1 if upper else -1
    arc = f"M{fmt(-s)},0 Q0,{fmt(-sign * s * 0.9)} {fmt(s)},0"
    fangs = []
    for i in range(5):
        x = -s * 0.75 + i * s * 0.375
        base = -sign * s * 0.45 * (1 - (x / s) ** 2)
        fangs.append(poly([(x - s * 0.1, base), (x + s * 0.1, base), (x, base + sign * s * 0.35)], fill=WHITE,
                          stroke=INK, stroke_width=1.2, stroke_linejoin="round"))
    return g(path(arc, fill="none", stroke=colour, stroke_width=fmt(s * 0.22), stroke_linecap="round"),
             path(arc, fill="none", stroke=WHITE, stroke_width=fmt(s * 0.06), stroke_linecap="round"), *fangs)


def hexagon(s, colour, opacity=1.0):
    pts = [(s * math.cos(math.radians(a)), s * math.sin(math.radians(a))) for a in range(30, 390, 60)]
    return g(poly(pts, fill=colour, fill_opacity=0.3, stroke=colour, stroke_width=2.4),
             poly([(x * 0.8, y * 0.8) for x, y in pts], fill="none", stroke=WHITE, stroke_width=1, stroke_opacity=0.7),
             opacity=fmt(clamp(opacity)))


def chevron(s, colour):
    """An upward chevron: power rising."""
    return g(path(f"M{fmt(-s)},{fmt(s * 0.5)} L0,{fmt(-s * 0.4)} L{fmt(s)},{fmt(s * 0.5)}", fill="none", stroke=INK,
                  stroke_width=fmt(s * 0.55), stroke_linejoin="round", stroke_linecap="round"),
             path(f"M{fmt(-s)},{fmt(s * 0.5)} L0,{fmt(-s * 0.4)} L{fmt(s)},{fmt(s * 0.5)}", fill="none", stroke=colour,
                  stroke_width=fmt(s * 0.32), stroke_linejoin="round", stroke_linecap="round"))


def crack(x, y, length, r, colour, width=3):
    """Ground cracks spreading from a point, flattened onto the ground."""
    out = []
    for i in range(5):
        a = math.radians(i * 72 + r.uniform(-20, 20))
        px, py = x, y
        pts = [(px, py)]
        for k in range(3):
            step = length / 3 * r.uniform(0.7, 1.2)
            a += math.radians(r.uniform(-30, 30))
            px, py = px + math.cos(a) * step, py + math.sin(a) * step * 0.35
            pts.append((px, py))
        d = "M" + " L".join(f"{fmt(a_)},{fmt(b_)}" for a_, b_ in pts)
        out.append(path(d, fill="none", stroke=INK, stroke_width=fmt(width + 1.5), stroke_linecap="round",
                        stroke_linejoin="round"))
        out.append(path(d, fill="none", stroke=colour, stroke_width=fmt(width * 0.5), stroke_linecap="round",
                        stroke_linejoin="round"))
    return g(*out)
