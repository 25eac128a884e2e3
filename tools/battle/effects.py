"""Skill effects: one animation per effect name (`swf` of skills.json), shown where the skill lands
and anchored at the unit's feet (the bottom centre of the canvas). Effects come in families by
what the skill does (a thrown projectile bursting, a blade's slash, a heavy impact, a spirit
rite, a healing glow, a power aura, an area blast); within a family each effect has its own
colours and motif. The skill's hit frames are frame indexes held by the game (0.15 s each), so
each family peaks on them: a thing thrown arrives, a blade cuts, a rite flares.

The projectile comes from the left, the attacker's side: the game mirrors the whole effect when
the attacker faces left."""
import math
from dataclasses import dataclass, field

import fx
from fx import clamp, lerp, place, ramp, window
from svg import (Draw, circle, ellipse, fmt, g, path, BONE, BRONZE, BRONZE_DARK, CYAN, CYAN_LIGHT, GOLD, GOLD_DARK,
                 GOLD_LIGHT, INDIGO, INDIGO_DARK, INK, JADE, JADE_DARK, JADE_LIGHT, ORANGE, ORANGE_LIGHT, PINK,
                 PINK_DARK, PINK_LIGHT, POISON, RED, RED_DARK, RED_LIGHT, SHADOW, SILVER, SILVER_DARK, SKY, SKY_DARK,
                 SMOKE, SMOKE_DARK, SMOKE_LIGHT, SPIRIT, SPIRIT_LIGHT, VIOLET, VIOLET_DARK, VIOLET_LIGHT, WHITE,
                 WOOD_LIGHT, YELLOW)

FRAMES = 12
SINGLE = (220, 200)  # one target
WIDE = (300, 240)  # a skill whose area reaches past its target
BODY = 58  # height of a unit's chest above its feet, where most effects land

# Palettes: (light, main, dark).
PALETTES = {
    "fire": (ORANGE_LIGHT, ORANGE, RED_DARK),
    "red": (RED_LIGHT, RED, RED_DARK),
    "steel": (WHITE, SILVER, SILVER_DARK),
    "wind": (CYAN_LIGHT, CYAN, JADE_DARK),
    "thunder": (GOLD_LIGHT, YELLOW, GOLD_DARK),
    "earth": (ORANGE_LIGHT, BRONZE, BRONZE_DARK),
    "poison": (JADE_LIGHT, POISON, VIOLET_DARK),
    "hex": (VIOLET_LIGHT, VIOLET, VIOLET_DARK),
    "shadow": (VIOLET_LIGHT, VIOLET_DARK, SHADOW),
    "light": (WHITE, GOLD_LIGHT, GOLD),
    "gold": (GOLD_LIGHT, GOLD, GOLD_DARK),
    "heal": (JADE_LIGHT, JADE, JADE_DARK),
    "water": (CYAN_LIGHT, SKY, SKY_DARK),
    "spirit": (SPIRIT_LIGHT, SPIRIT, INDIGO),
    "ghost": (CYAN_LIGHT, SPIRIT, INDIGO_DARK),
    "pink": (PINK_LIGHT, PINK, PINK_DARK),
    "bone": (WHITE, BONE, SILVER_DARK),
    "smoke": (SMOKE_LIGHT, SMOKE, SMOKE_DARK),
    "moon": (WHITE, SPIRIT_LIGHT, INDIGO),
    "jade": (JADE_LIGHT, JADE, JADE_DARK),
    "pumpkin": (ORANGE_LIGHT, ORANGE, BRONZE_DARK),
    "crow": (SPIRIT_LIGHT, INDIGO, INDIGO_DARK),
}


@dataclass
class Effect:
    """One effect name and how it is drawn; hits and wide come from the skills that use it."""
    name: str
    family: str
    palette: str
    motif: str
    count: int = 1
    hits: tuple = (5,)
    wide: bool = False
    skills: list = field(default_factory=list)

    @property
    def canvas(self):
        return WIDE if self.wide else SINGLE

    def describe(self):
        return f"{FAMILY_WORDS[self.family]}: {MOTIF_WORDS.get(self.motif, self.motif)}, {self.palette}"


# Effect name -> (family, palette, motif[, count]).
EFFECTS = {
    "eff0001": ("aura", "spirit", "chevrons"),
    "eff0101": ("projectile", "steel", "shuriken"),
    "eff0102": ("slash", "wind", "wind"),
    "eff0103": ("impact", "gold", "fist"),
    "eff0104": ("projectile", "spirit", "arrow"),
    "eff0105": ("heal", "heal", "leaves"),
    "eff0106": ("aura", "smoke", "smoke"),
    "eff0107": ("spirit", "jade", "roots"),
    "eff0108": ("area", "fire", "dragon"),
    "eff0109": ("slash", "thunder", "lightning"),
    "eff0110": ("projectile", "poison", "needle", 3),
    "eff0111": ("aura", "earth", "stones"),
    "eff0112": ("slash", "steel", "dash"),
    "eff0113": ("aura", "gold", "clouds"),
    "eff0134": ("slash", "red", "cross"),
    "eff0135": ("aura", "fire", "flames"),
    "eff0378": ("impact", "gold", "staff"),
    "eff0160": ("projectile", "steel", "kunai"),
    "eff0161": ("projectile", "steel", "kunai", 3),
    "eff0162": ("projectile", "hex", "kunai"),
    "eff0163": ("slash", "steel", "arc"),
    "eff0164": ("slash", "steel", "claws"),
    "eff0165": ("slash", "hex", "arc"),
    "eff0166": ("impact", "earth", "hammer"),
    "eff0167": ("impact", "earth", "hammer", 2),
    "eff0168": ("impact", "hex", "hammer"),
    "eff0169": ("spirit", "hex", "orb"),
    "eff0170": ("projectile", "hex", "orb", 3),
    "eff0171": ("spirit", "hex", "skulls"),
    "eff0141": ("area", "jade", "toad"),
    "eff0143": ("impact", "jade", "fist"),
    "eff0144": ("spirit", "hex", "coil"),
    "eff0148": ("slash", "poison", "bite"),
    "eff0149": ("heal", "gold", "crosses"),
    "eff0150": ("impact", "water", "kick"),
    "eff0151": ("area", "fire", "oil"),
    "eff0152": ("area", "jade", "snakes"),
    "eff0153": ("aura", "red", "chevrons"),
    "eff0172": ("slash", "water", "cross"),
    "eff0173": ("slash", "crow", "swallow"),
    "eff0177": ("aura", "steel", "shield"),
    "eff0178": ("area", "earth", "toad"),
    "eff0179": ("slash", "gold", "dash"),
    "eff0180": ("area", "bone", "bones"),
    "eff0182": ("heal", "pink", "petals"),
    "eff0183": ("area", "pumpkin", "pumpkins"),
    "eff0184": ("area", "moon", "serpent"),
    "eff0186": ("slash", "steel", "long"),
    "eff0188": ("slash", "pink", "claws"),
    "eff0212": ("area", "red", "breath"),
    "eff0213": ("area", "jade", "tail"),
    "eff0214": ("area", "gold", "roar"),
    "eff0215": ("aura", "jade", "scales"),
    "eff0216": ("area", "fire", "dragon"),
    "eff0219": ("aura", "gold", "spirits"),
    "eff0221": ("area", "ghost", "flames"),
    "eff0231": ("slash", "shadow", "bite"),
    "eff0232": ("area", "shadow", "wave"),
    "eff0233": ("aura", "shadow", "clones"),
    "eff0234": ("area", "shadow", "jaws"),
    "eff0235": ("slash", "shadow", "claws"),
    "eff0189": ("slash", "steel", "bite"),
    "eff0190": ("projectile", "water", "spark"),
    "eff0191": ("slash", "jade", "wind"),
    "eff0192": ("impact", "earth", "quake"),
    "eff0193": ("spirit", "hex", "glow"),
    "eff0194": ("spirit", "light", "pillar"),
    "eff0195": ("slash", "earth", "claws"),
    "eff0196": ("projectile", "fire", "fireball"),
    "eff0197": ("impact", "earth", "rock"),
    "eff0198": ("spirit", "ghost", "wisps"),
    "eff0199": ("impact", "pumpkin", "pumpkin"),
    "eff0301": ("projectile", "ghost", "foxfire"),
    "eff0302": ("impact", "earth", "drum"),
    "eff0303": ("slash", "crow", "feathers"),
    "eff0304": ("spirit", "light", "glow"),
    "eff0305": ("impact", "gold", "roar"),
}

FAMILY_WORDS = {
    "projectile": "projectile burst", "slash": "slash", "impact": "impact", "spirit": "spirit rite",
    "heal": "heal glow", "aura": "buff aura", "area": "area blast",
}
MOTIF_WORDS = {
    "chevrons": "rising chevrons", "shuriken": "spinning shuriken", "wind": "wind crescents", "fist": "giant fist",
    "arrow": "arrow of light", "leaves": "rising leaves", "smoke": "smoke cloud", "roots": "binding roots",
    "dragon": "fire dragon", "lightning": "lightning slash", "needle": "needles", "stones": "stone slabs",
    "dash": "dashing cut", "clouds": "golden clouds", "cross": "crossed slashes", "flames": "ring of flames",
    "staff": "staff smash", "kunai": "kunai", "arc": "blade arc", "claws": "claw marks", "hammer": "hammer blow",
    "orb": "hex orbs", "skulls": "curse skulls", "toad": "summoned toad", "coil": "serpent coil", "bite": "biting jaws",
    "crosses": "rising crosses", "kick": "flying kick", "oil": "burning oil", "snakes": "snake swarm",
    "swallow": "swallow cut", "shield": "hexagon shield", "bones": "rattling bones", "petals": "petals",
    "pumpkins": "pumpkin bombs", "serpent": "moon serpent", "long": "long blade cut", "breath": "fire breath",
    "tail": "tail sweep", "roar": "roar rings", "scales": "dragon scales", "spirits": "nine cat spirits",
    "wave": "shadow flood", "clones": "shadow clones", "jaws": "devouring jaws", "spark": "spark bolt",
    "quake": "ground quake", "glow": "spirit glow", "pillar": "pillar of light", "fireball": "fireball",
    "rock": "thrown rock", "wisps": "wisps", "pumpkin": "rolling pumpkin", "foxfire": "fox fire",
    "drum": "drum beats", "feathers": "diving feathers",
}


class Frame:
    """Drawing context of one frame: the canvas, the anchor and the hit frames."""

    def __init__(self, effect, t):
        self.e = effect
        self.t = t
        self.d = Draw()
        self.w, self.h = effect.canvas
        self.cx = self.w / 2
        # The feet: the canvas bottom is the unit's anchor, so nothing may reach below it.
        self.ground = self.h - 2
        self.cy = self.h - BODY
        self.light, self.main, self.dark = PALETTES[effect.palette]
        self.r = fx.rng(f"{effect.name}-{t}")
        self.still = fx.rng(effect.name)  # the same numbers in every frame (fixed scatter)

    def add(self, *markup):
        self.d.add(*markup)

    def since(self, hit):
        return self.t - hit


# ---------------------------------------------------------------- shared pieces


def burst(f, x, y, k, size=1.0, rays_n=9):
    """The flash of a landing blow, k frames after it (0 = the hit frame)."""
    if k < 0 or k > 5:
        return
    fade = 1.0 - k / 5.0
    f.add(fx.glow(f.d, x, y, (40 + 4 * k) * size, f.main, fade, core=WHITE))
    if k <= 2:
        f.add(fx.starburst(x, y, 12 * size, (36 - k * 5) * size, rays_n, f.main, 1.0 - k * 0.25, angle=k * 9,
                           core=f.light))
    f.add(fx.ring(x, y, (14 + k * 9) * size, max(0.5, 5.5 - k), f.light, fade * fade))


def sparks(f, x, y, k, n=8, reach=60, colour=None, gravity=True):
    """Sparks flung out from (x, y), k frames after the blow."""
    if k < 0 or k > 6:
        return
    colour = colour or f.light
    for i in range(n):
        a = math.radians(i * 360 / n + f.still.uniform(-15, 15))
        speed = reach * f.still.uniform(0.6, 1.0)
        dist = speed * (1 - (1 - k / 6) ** 2)
        px, py = x + math.cos(a) * dist, y + math.sin(a) * dist + (k * k * 1.2 if gravity else 0)
        tail = 10 * (1 - k / 7)
        f.add(fx.streak(px - math.cos(a) * tail, py - math.sin(a) * tail, px, py, 3.5, colour, 1 - k / 7))
        f.add(fx.sparkle(px, py, 4 * (1 - k / 8), WHITE, 1 - k / 7))


def smoke(f, x, y, k, n=4, colour=None, rise=4.0, size=1.0):
    """Puffs drifting up and out after a blow, k frames after it."""
    if k < 0 or k > 7:
        return
    colour = colour or fx.mix(f.main, SMOKE_LIGHT, 0.6)
    for i in range(n):
        dx = (i - (n - 1) / 2) * 22 * size + f.still.uniform(-6, 6)
        r = (10 + k * 2.2) * size * f.still.uniform(0.8, 1.2)
        f.add(fx.puff(x + dx * (1 + k * 0.12), y - k * rise - f.still.uniform(0, 8), r, colour, 0.75 * (1 - k / 8)))


def on_ground(f, rx, width, colour, opacity):
    """A ring lying on the ground around the feet, its near edge at the feet."""
    ry = rx * 0.3
    return fx.ring(f.cx, f.ground - ry - width, rx, width, colour, opacity, ry=ry)


def ground_ring(f, k, rx=70, colour=None, width=5):
    """A shock ring spreading on the ground, k frames after the blow; rx is its final size."""
    if k < 0 or k > 5:
        return
    f.add(on_ground(f, rx * (0.45 + k * 0.11), max(0.6, width - k * 0.8), colour or f.main, 1 - k / 5.5))


def hits(f):
    return list(f.e.hits)


# ---------------------------------------------------------------- families


def projectile(f):
    """Something thrown flies in from the left, arcing, and bursts on the body at the hit frame;
    a volley sends several, staggered."""
    e, t = f.e, f.t
    for n, hit in enumerate(hits(f)):
        for j in range(e.count):
            arrive = hit - (1 if e.count > 1 and j == 1 else 0)
            start = arrive - 4
            ty = f.cy + (j - (e.count - 1) / 2) * 16
            tx = f.cx + (j - (e.count - 1) / 2) * 6
            if start <= t < arrive:
                k = (t - start) / (arrive - start)
                x = lerp(12, tx, k)
                y = lerp(ty - 34, ty, k) - math.sin(k * math.pi) * 16
                angle = math.degrees(math.atan2(ty - (ty - 34), tx - 12)) - 10 + k * 20
                trail_x = lerp(12, tx, max(0, k - 0.35))
                trail_y = lerp(ty - 34, ty, max(0, k - 0.35)) - math.sin(max(0, k - 0.35) * math.pi) * 16
                f.add(fx.streak(trail_x, trail_y, x, y, 9, f.main, 0.55))
                f.add(thrown(f, x, y, angle, t))
            elif t == arrive and e.motif in ("kunai", "needle", "arrow"):
                # Stuck in for a frame, shaking.
                f.add(thrown(f, tx - 12, ty, 8, t, 0.9))
        for k_off in range(0, 7):
            if f.since(hit) == k_off:
                size = 1.15 if e.count > 1 else 1.0
                burst(f, f.cx, f.cy, k_off, size)
                sparks(f, f.cx, f.cy, k_off, 9)
                if e.motif in ("fireball", "foxfire", "spark"):
                    smoke(f, f.cx, f.cy - 6, k_off - 1, 4,
                          colour=fx.mix(f.main, SMOKE_LIGHT, 0.3) if e.motif != "spark" else f.light)
                elif e.palette in ("hex", "poison"):
                    smoke(f, f.cx, f.cy, k_off - 1, 3, colour=fx.mix(f.main, WHITE, 0.2), rise=6)


def thrown(f, x, y, angle, t, opacity=1.0):
    m = f.e.motif
    if m == "shuriken":
        return place(fx.shuriken(11, f.light), x, y, t * 47, opacity=opacity)
    if m == "kunai":
        return place(g(fx.glow(f.d, 6, 0, 16, f.main, 0.5), fx.kunai(34, f.light)), x, y, angle, opacity=opacity)
    if m == "needle":
        return place(g(fx.glow(f.d, 0, 0, 10, f.main, 0.5), fx.needle(24, f.light)), x, y, angle, opacity=opacity)
    if m == "arrow":
        shaft = g(fx.streak(-30, 0, 16, 0, 7, f.main), path("M10,-7 L24,0 L10,7 Z", fill=f.light, stroke=f.dark,
                                                              stroke_width=1.4),
                  fx.glow(f.d, 14, 0, 18, f.light, 0.8))
        return place(shaft, x, y, angle, opacity=opacity)
    if m in ("fireball", "foxfire"):
        return place(fx.fireball(f.d, 12, f.main, f.light), x, y, angle, opacity=opacity)
    if m == "spark":
        return g(fx.glow(f.d, x, y, 20, f.main, 0.9, core=WHITE), fx.sparkle(x, y, 14, WHITE, 1, t * 20),
                 fx.bolt(x - 26, y - 6, x, y, fx.rng(f"{t}"), f.light, 3, 0.8, 5))
    if m == "orb":
        return g(fx.glow(f.d, x, y, 18, f.main, 0.95, core=f.light), fx.rune(t, 7, WHITE))
    return fx.glow(f.d, x, y, 14, f.main, opacity)


def slash(f):
    """A blade's cut across the body: a glint, the bright crescent at the hit frame, then its ghost
    drifting on, with cut sparks."""
    e, t = f.e, f.t
    m = e.motif
    for hit in hits(f):
        k = f.since(hit)
        if m == "bite":
            bite(f, k)
            continue
        if m == "lightning":
            lightning(f, k)
            continue
        if m == "dash":
            dash(f, k)
            continue
        if m == "feathers":
            feathers(f, k)
            continue
        if k in (-2, -1):
            f.add(fx.sparkle(f.cx - 40, f.cy - 34, 8 + (k + 2) * 5, WHITE, 0.9, k * 20))
        # Cuts: (chord angle, length, offset across it, frames late, thickness).
        cuts = {"arc": [(-35, 120, 0, 0, 20)],
                "cross": [(-38, 120, 0, 0, 20), (38, 120, 0, 1, 20)],
                "claws": [(-55, 80, -16, 0, 9), (-55, 84, 0, 0, 10), (-55, 80, 16, 0, 9)],
                "wind": [(-15, 110, -10, 0, 14), (-15, 96, 12, 1, 11)],
                "swallow": [(-30, 100, 0, 0, 16), (30, 100, 0, 1, 14)],
                "long": [(-28, 200, 0, 0, 24)]}.get(m, [(-35, 120, 0, 0, 20)])
        for angle, length, across, late, thickness in cuts:
            f.add(cut(f, angle, length, across, k - late, thickness))
        if m == "wind":
            for i in range(4):
                a = t * 40 + i * 90
                px = f.cx + math.cos(math.radians(a)) * (40 + 4 * k)
                py = f.cy - 10 + math.sin(math.radians(a)) * 18 - max(0, k) * 4
                if -3 <= k <= 5:
                    f.add(place(fx.leaf(12, f.light, f.dark), px, py, a, opacity=1 - max(0, k) / 6))
        if 0 <= k <= 5:
            f.add(fx.glow(f.d, f.cx, f.cy, 44 * (1 + k * 0.1), f.main, 0.7 * (1 - k / 5.5), core=WHITE))
            sparks(f, f.cx + 6, f.cy - 6, k, 6, 50)
        if m == "long" and 0 <= k <= 2:
            f.add(fx.streak(f.cx - 140, f.cy + 60, f.cx + 140, f.cy - 80, 6 * (1 - k / 3), WHITE, 0.9 - k * 0.3))


def cut(f, angle, length, across, k, thickness, sweep=70.0):
    """One blade cut through the body's centre: a crescent along an arc whose chord runs at angle
    (degrees, negative rising to the right) for length px, offset across the chord. On frame k -1
    only its leading part shows; at 0 it is whole and white-hot; then it thins, slides on along
    the chord and fades."""
    if k < -1 or k > 3:
        return ""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    slide = max(0, k) * 9
    mx = f.cx + nx * across + ux * slide
    my = f.cy - 6 + ny * across + uy * slide
    half = math.radians(sweep / 2)
    radius = length / 2 / math.sin(half)
    # The centre lies on the side the arc curves away from (below the chord), so it bulges up.
    cx, cy = mx + nx * radius * math.cos(half), my + ny * radius * math.cos(half)
    a0 = math.degrees(math.atan2(my - uy * length / 2 - cy, mx - ux * length / 2 - cx))
    a1 = math.degrees(math.atan2(my + uy * length / 2 - cy, mx + ux * length / 2 - cx))
    d = (a1 - a0 + 180) % 360 - 180
    if k == -1:
        d *= 0.45
        thickness *= 0.5
    else:
        thickness *= 1 - k * 0.24
    opacity = 1.0 if k <= 0 else 1 - k * 0.27
    core = WHITE if k <= 1 else f.light
    return place(fx.crescent(radius, thickness, a0, a0 + d, f.main, opacity, core=core), cx, cy)


def bite(f, k):
    """Jaws close on the body: they meet at the hit frame and spring apart."""
    if -4 <= k <= 3:
        open_ = clamp(-k / 4) if k <= 0 else clamp(k / 3) * 0.6
        gap = 6 + open_ * 40
        fade = 1 if k <= 1 else 1 - (k - 1) / 2.5
        colour = f.main
        f.add(place(fx.jaw_arc(34, True, colour), f.cx, f.cy - gap, opacity=fade))
        f.add(place(fx.jaw_arc(34, False, colour), f.cx, f.cy + gap, opacity=fade))
    if 0 <= k <= 5:
        burst(f, f.cx, f.cy, k, 0.8, 7)
        sparks(f, f.cx, f.cy, k, 7, 46, colour=f.light)


def lightning(f, k):
    if -2 <= k <= 3:
        fade = 1 if k <= 0 else 1 - k / 3.5
        r = fx.rng(f"{f.e.name}{k}")
        f.add(fx.bolt(f.cx - 70, f.cy - 50, f.cx + 60, f.cy + 30, r, f.main, 6 if k >= 0 else 3, fade, 16))
        if k >= 0:
            f.add(fx.bolt(f.cx - 40, f.cy + 40, f.cx + 50, f.cy - 60, r, f.light, 4, fade * 0.8, 14))
    if 0 <= k <= 5:
        burst(f, f.cx, f.cy, k, 0.9, 10)
        sparks(f, f.cx, f.cy, k, 10, 64, colour=YELLOW, gravity=False)


def dash(f, k):
    """A cut too fast to see: a white line straight through, speed lines, then the burst."""
    if -2 <= k <= 3:
        fade = 1 if k <= 0 else 1 - k / 3.5
        y = f.cy - 4
        reach = lerp(40, 100, ramp(k, -2, 0))
        f.add(fx.streak(f.cx - reach - 20, y + 6, f.cx + reach, y - 6, 12, f.main, fade))
        f.add(fx.streak(f.cx - reach, y + 5, f.cx + reach - 6, y - 5, 5, WHITE, fade))
        for i in range(4):
            sy = y - 30 + i * 20 + f.still.uniform(-4, 4)
            f.add(fx.streak(f.cx - 100 + i * 8, sy, f.cx - 20 + i * 10, sy, 3, f.light, 0.6 * fade))
    if 0 <= k <= 5:
        burst(f, f.cx + 8, f.cy - 4, k, 0.75, 6)
        sparks(f, f.cx + 8, f.cy - 4, k, 6, 44)


def feathers(f, k):
    """A crow's dive: a dark streak from high on the left, feathers scattering on impact."""
    if -3 <= k <= 0:
        kk = (k + 3) / 3
        x, y = lerp(20, f.cx, kk), lerp(16, f.cy, kk)
        f.add(fx.streak(x - 60, y - 50, x, y, 16, f.main, 0.8))
        f.add(place(fx.feather(22, f.dark, f.light), x, y, 40, 1.2))
    if 0 <= k <= 6:
        burst(f, f.cx, f.cy, k, 0.85, 8)
        for i in range(7):
            a = math.radians(i * 51 + 20)
            dist = 20 + k * 11
            px = f.cx + math.cos(a) * dist
            py = f.cy + math.sin(a) * dist * 0.7 + k * k * 0.8
            f.add(place(fx.feather(16, f.main, f.light), px, py, i * 60 + k * 25, opacity=1 - k / 7))


def impact(f):
    """A heavy blow: the fist, hammer, rock or sound rings come in, and at the hit frame a burst,
    a shock ring on the ground and flying dust."""
    e, t = f.e, f.t
    m = e.motif
    for n, hit in enumerate(hits(f)):
        for rep in range(e.count):
            h = hit + rep * 2
            k = f.since(h)
            if -3 <= k < 0:
                kk = (k + 3) / 3
                if m in ("fist", "kick"):
                    x, y = lerp(20, f.cx - 18, kk), lerp(f.cy - 30, f.cy, kk)
                    f.add(fx.streak(x - 50, y - 14, x - 10, y, 14, f.main, 0.6))
                    if m == "fist":
                        f.add(place(fx.fist(16, f.main), x, y, 12))
                    else:
                        f.add(place(g(fx.glow(f.d, 0, 0, 26, f.main, 0.8, core=WHITE),
                                      fx.streak(-40, 0, 10, 0, 16, f.light)), x, y, 18))
                elif m in ("hammer", "staff"):
                    angle = lerp(-120, 0, kk)
                    tool = (fx.hammer(34, f.main) if m == "hammer" else
                            g(fx.streak(0, 0, 0, -110, 10, f.main), fx.streak(0, -110, 0, 0, 4, WHITE)))
                    f.add(place(tool, f.cx - 8, f.cy + 20, angle))
                elif m in ("rock", "pumpkin"):
                    x = lerp(10, f.cx, kk)
                    y = lerp(f.cy - 70, f.cy, kk) if m == "rock" else lerp(f.ground - 14, f.ground - 18, kk)
                    obj = fx.rock(16, f.main) if m == "rock" else fx.pumpkin(15)
                    f.add(fx.streak(x - 40, y - (30 if m == "rock" else 0), x - 8, y, 12, f.light, 0.5))
                    f.add(place(obj, x, y, t * 40))
                elif m in ("drum", "roar"):
                    for i in range(2):
                        rr = 20 + (kk + i * 0.5) * 40
                        f.add(fx.ring(f.cx - 70 + kk * 50 + i * 12, f.cy, rr * 0.5, 3, f.light, 0.7, ry=rr))
                elif m == "quake":
                    f.add(fx.crack(f.cx, f.ground - 16, 30 * kk + 10, fx.rng(e.name), f.main))
            if 0 <= k <= 6:
                y = f.cy + (26 if m in ("quake", "pumpkin", "staff") else 0)
                burst(f, f.cx, y, k, 1.1 if rep == 0 else 0.8, 11)
                ground_ring(f, k, 80, f.main)
                if m == "quake" or m == "staff":
                    f.add(fx.crack(f.cx, f.ground - 16, 46, fx.rng(e.name), f.light, 4))
                if m in ("drum", "roar"):
                    for i in range(3):
                        rr = 14 + k * 10 + i * 12
                        f.add(fx.ring(f.cx, f.cy, rr, 4 - i, f.light, (1 - k / 6.5) * (1 - i * 0.25)))
                smoke(f, f.cx, f.ground - 10, k - 1, 5, colour=fx.mix(WOOD_LIGHT, SMOKE_LIGHT, 0.5), rise=2.5)
                if m in ("rock", "quake", "hammer", "staff", "pumpkin"):
                    debris(f, f.cx, f.ground - 20, k)
                else:
                    sparks(f, f.cx, f.cy, k, 8, 56)


def debris(f, x, y, k):
    for i in range(6):
        a = math.radians(-160 + i * 28)
        v = 40 * f.still.uniform(0.6, 1.0)
        px = x + math.cos(a) * v * k / 3
        py = y + math.sin(a) * v * k / 3 + k * k * 2.2
        f.add(place(fx.rock(4 + i % 3, f.dark if i % 2 else f.main, i), px, py, k * 30,
                    opacity=1 - k / 7))


def spirit(f):
    """A rite on the target: a rune circle gathers under it, motes converge, and at the hit frame
    it flares; the light then drifts away upwards."""
    e, t = f.e, f.t
    m = e.motif
    hit = hits(f)[0]
    k = f.since(hit)
    grow = ramp(t, 0, hit - 1)
    fade = 1 - ramp(t, hit + 2, FRAMES - 1)
    # The circle under the feet, rune glyphs turning on it.
    if m not in ("roots", "coil") or t < hit + 3:
        rx = 62 * grow
        gy = f.ground - rx * 0.3 - 4
        f.add(on_ground(f, rx, 4, f.main, fade))
        f.add(fx.ring(f.cx, gy, rx * 0.72, 2, f.light, fade * 0.8, ry=rx * 0.22))
        for i in range(6):
            a = math.radians(i * 60 + t * 12)
            px, py = f.cx + math.cos(a) * rx * 0.86, gy + math.sin(a) * rx * 0.26
            f.add(place(fx.rune(i, 6, f.light), px, py, opacity=fade * grow))
    if m == "roots":
        roots(f, k)
    elif m == "coil":
        coil(f, k)
    else:
        # Motes drawn in to the body.
        for i in range(8):
            a = math.radians(i * 45 + 10)
            dist = lerp(80, 6, ramp(t, 0, hit))
            if t <= hit:
                f.add(fx.glow(f.d, f.cx + math.cos(a) * dist, f.cy + math.sin(a) * dist * 0.8, 7, f.light, 0.9))
        if 0 <= k <= 6:
            if m == "pillar":
                w = 44 * (1 - k / 7)
                col = f.d.lin([(0, f.light, 0), (0.3, f.light, 0.9), (1, f.main, 0.7)])
                f.add(path(f"M{fmt(f.cx - w / 2)},{fmt(f.ground)} L{fmt(f.cx - w * 0.3)},0 L{fmt(f.cx + w * 0.3)},0 "
                           f"L{fmt(f.cx + w / 2)},{fmt(f.ground)} Z", fill=col))
            if m == "skulls":
                for i in range(3):
                    a = math.radians(-90 + (i - 1) * 50)
                    dist = 14 + k * 12
                    f.add(place(fx.skull(9, fx.mix(f.light, WHITE, 0.5)), f.cx + math.cos(a) * dist,
                                f.cy + math.sin(a) * dist, opacity=1 - k / 7))
            burst(f, f.cx, f.cy, k, 1.05, 8)
            sparks(f, f.cx, f.cy, k, 10, 60, colour=f.light, gravity=False)
        if m == "wisps" or t > hit:
            for i in range(5):
                phase = i * 1.3
                up = (t - (0 if m == "wisps" else hit)) * 9
                px = f.cx + math.sin(phase + t * 0.6) * 34
                py = f.cy + 30 - up - i * 6
                if 0 < py < f.h:
                    f.add(fx.glow(f.d, px, py, 9 if m != "wisps" else 12, f.main, 0.8 * fade, core=f.light))


def roots(f, k):
    """Roots spring from the ground and wrap the target, then sink back."""
    grow = ramp(k, -2, 0) * (1 - ramp(k, 3, 6))
    if grow <= 0:
        return
    for i in range(4):
        side = -1 if i % 2 else 1
        base = f.cx + side * (18 + i * 6)
        top = f.ground - 110 * grow * (0.7 + 0.1 * i)
        d = (f"M{fmt(base)},{fmt(f.ground)} C{fmt(base + side * 20)},{fmt(f.ground - 40 * grow)} "
             f"{fmt(f.cx - side * 30)},{fmt(lerp(f.ground, top, 0.6))} {fmt(f.cx + side * 10)},{fmt(top)}")
        f.add(path(d, fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"),
              path(d, fill="none", stroke=BRONZE_DARK, stroke_width=6, stroke_linecap="round"),
              path(d, fill="none", stroke=f.light, stroke_width=2, stroke_linecap="round", stroke_opacity=0.6))
        f.add(place(fx.leaf(12, f.main, f.dark), f.cx + side * 10, top, -60 * side, opacity=grow))
    if 0 <= k <= 4:
        burst(f, f.cx, f.cy, k, 0.8, 8)


def coil(f, k):
    """A serpent spirals up around the target and squeezes at the hit frame."""
    grow = ramp(k, -4, 0) * (1 - ramp(k, 3, 6))
    if grow <= 0:
        return
    pts = []
    turns = 2.2
    for i in range(40):
        s = i / 39
        if s > grow:
            break
        a = s * turns * 2 * math.pi
        squeeze = 1 - 0.25 * clamp(1 - abs(k) / 2) if k >= -1 else 1
        pts.append((f.cx + math.cos(a) * 38 * squeeze, f.ground - 8 - s * 100 + math.sin(a) * 10))
    if len(pts) > 1:
        d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
        f.add(path(d, fill="none", stroke=INK, stroke_width=12, stroke_linecap="round", stroke_linejoin="round"),
              path(d, fill="none", stroke=f.main, stroke_width=8, stroke_linecap="round", stroke_linejoin="round"),
              path(d, fill="none", stroke=f.light, stroke_width=2.5, stroke_dasharray="5 5", stroke_linecap="round"))
        hx, hy = pts[-1]
        f.add(place(g(ellipse(0, 0, 9, 7, fill=f.main, stroke=INK, stroke_width=1.6), circle(3, -2, 1.8, fill=YELLOW)),
                    hx, hy))
    if 0 <= k <= 4:
        burst(f, f.cx, f.cy, k, 0.85, 8)


def heal(f):
    """A soft column of light on an ally, its motif rising inside it; brightest at the hit frame."""
    e, t = f.e, f.t
    hit = hits(f)[0]
    glow_k = window(t, 0, hit, FRAMES)
    fade = 1 - ramp(t, FRAMES - 4, FRAMES - 1)
    col = f.d.lin([(0, f.light, 0), (0.35, f.light, 0.35), (1, f.main, 0.55)])
    w = 70 + 10 * glow_k
    f.add(path(f"M{fmt(f.cx - w / 2)},{fmt(f.ground)} C{fmt(f.cx - w / 2)},{fmt(f.h * 0.45)} {fmt(f.cx - w * 0.3)},20 "
               f"{fmt(f.cx)},10 C{fmt(f.cx + w * 0.3)},20 {fmt(f.cx + w / 2)},{fmt(f.h * 0.45)} {fmt(f.cx + w / 2)},"
               f"{fmt(f.ground)} Z", fill=col, opacity=fmt(clamp(0.3 + 0.7 * glow_k) * fade)))
    rx = 40 + 26 * ramp(t, 0, hit)
    f.add(on_ground(f, rx, 4, f.main, fade))
    f.add(fx.oval_glow(f.d, f.cx, f.ground - rx * 0.3 - 4, rx, rx * 0.3, f.light, 0.6 * fade))
    for i in range(9):
        start = (i * 5) % 9 - 3
        age = t - start
        if age < 0:
            continue
        x = f.cx + math.sin(i * 2.1) * 30 + math.sin(age * 0.7 + i) * 6
        y = f.ground - 10 - age * 13
        if y < 10:
            continue
        op = clamp(age / 2) * (1 - clamp((age - 7) / 3)) * fade
        m = e.motif
        if m == "leaves":
            obj = fx.leaf(14, f.main, f.light)
        elif m == "crosses":
            obj = fx.plus(8, f.light if i % 2 else WHITE)
        else:
            obj = fx.petal(12, f.main if i % 2 else f.light)
        f.add(place(obj, x, y, age * 25 + i * 40, opacity=op))
        f.add(fx.sparkle(x + 10, y - 8, 4, WHITE, op * 0.9))
    if t == hit or t == hit + 1:
        f.add(fx.glow(f.d, f.cx, f.cy, 60, f.light, 0.8 if t == hit else 0.4, core=WHITE))


def aura(f):
    """A power rising around an ally: a ring at the feet and its motif climbing the body;
    brightest at the hit frame."""
    e, t = f.e, f.t
    m = e.motif
    hit = hits(f)[0]
    k = f.since(hit)
    rise = ramp(t, 0, hit)
    fade = 1 - ramp(t, FRAMES - 4, FRAMES - 1)
    rx = 30 + 34 * rise
    f.add(on_ground(f, rx, 4, f.main, fade))
    if m == "flames" or m == "spirits":
        n = 9 if m == "spirits" else 7
        for i in range(n):
            a = math.radians(i * 360 / n + t * 8)
            x = f.cx + math.cos(a) * rx * 0.8
            y = f.ground - rx * 0.3 - 4 + math.sin(a) * rx * 0.24
            hgt = (30 + 26 * window(t, 0, hit, FRAMES)) * (0.8 + 0.3 * math.sin(i * 1.7 + t))
            flame_markup = fx.flame(hgt, 16, f.main, f.light, math.sin(t + i) * 0.15)
            f.add(place(flame_markup, x, y, opacity=fade * rise))
            if m == "spirits" and t >= hit:
                up = (t - hit) * 10
                f.add(fx.glow(f.d, x, y - hgt - up, 9, f.light, fade * 0.9, core=WHITE))
    elif m == "chevrons":
        for i in range(4):
            age = t - i * 2
            if age < 0:
                continue
            y = f.ground - 10 - age * 14
            if y > 10:
                f.add(place(fx.chevron(14 - i, f.light if i % 2 else f.main), f.cx, y,
                            opacity=clamp(1 - age / 9) * fade))
        f.add(fx.glow(f.d, f.cx, f.cy, 50, f.main, window(t, 1, hit, FRAMES) * 0.8 * fade, core=f.light))
    elif m == "smoke":
        for i in range(6):
            a = math.radians(i * 60 + t * 5)
            x = f.cx + math.cos(a) * 36 * (0.5 + rise)
            y = f.cy + 10 + math.sin(a) * 20 - t * 2
            f.add(fx.puff(x, y, 14 + 10 * rise, f.main, 0.85 * fade, shade=f.dark))
    elif m == "stones":
        for i in range(3):
            side = i - 1
            up = ramp(t, i, hit + i * 0.5)
            x = f.cx + side * 40
            hgt = 62 * up
            f.add(path(f"M{fmt(x - 14)},{fmt(f.ground)} L{fmt(x - 12)},{fmt(f.ground - hgt)} L{fmt(x)},{fmt(f.ground - hgt - 8)} "
                       f"L{fmt(x + 13)},{fmt(f.ground - hgt + 2)} L{fmt(x + 14)},{fmt(f.ground)} Z", fill=f.main,
                       stroke=INK, stroke_width=1.8, stroke_linejoin="round", opacity=fmt(fade)))
            f.add(path(f"M{fmt(x - 8)},{fmt(f.ground - hgt + 6)} L{fmt(x)},{fmt(f.ground - hgt)} L{fmt(x + 8)},"
                       f"{fmt(f.ground - hgt + 8)}", fill="none", stroke=f.light, stroke_width=2,
                       opacity=fmt(fade)))
        if 0 <= k <= 4:
            smoke(f, f.cx, f.ground - 8, k, 5, colour=fx.mix(WOOD_LIGHT, SMOKE_LIGHT, 0.5), rise=2)
    elif m in ("shield", "scales"):
        grow = ramp(t, 1, hit)
        for i in range(7):
            a = math.radians(i * 360 / 7 - 90)
            x = f.cx + math.cos(a) * 34 * grow
            y = f.cy - 4 + math.sin(a) * 44 * grow
            if m == "shield":
                f.add(place(fx.hexagon(14, f.light, fade * grow), x, y))
            else:
                f.add(place(g(path("M-10,-6 Q0,-14 10,-6 L0,12 Z", fill=f.main, stroke=f.dark, stroke_width=1.5),
                              path("M-5,-6 Q0,-10 5,-6", fill="none", stroke=f.light, stroke_width=1.5)),
                            x, y, math.degrees(a) + 90, opacity=fade * grow))
        f.add(fx.ring(f.cx, f.cy - 4, 46 * grow, 3, f.light, fade * window(t, 1, hit, FRAMES), ry=56 * grow))
    elif m == "clones":
        for i, side in enumerate((-1, 1)):
            off = side * 46 * ramp(t, 1, hit)
            f.add(silhouette(f, f.cx + off, fade * 0.75 * rise))
        f.add(fx.puff(f.cx, f.ground - 20, 22 * window(t, hit - 1, hit, hit + 4), f.light, 0.7))
    elif m == "clouds":
        for i in range(5):
            a = math.radians(i * 72 + t * 10)
            x = f.cx + math.cos(a) * 46
            y = f.ground - 14 + math.sin(a) * 12 - rise * 6
            f.add(fx.puff(x, y, 14 + 6 * rise, f.light, 0.9 * fade, shade=f.main))
        for i in range(3):
            f.add(place(fx.chevron(13, GOLD_LIGHT), f.cx + (i - 1) * 26, f.cy - 44 - (t % 4) * 8, opacity=0.9 * fade * rise))
    if 0 <= k <= 3:
        f.add(fx.glow(f.d, f.cx, f.cy, 56, f.light, (1 - k / 4) * 0.9, core=WHITE))
        sparks(f, f.cx, f.cy - 10, k, 8, 50, colour=f.light, gravity=False)


def silhouette(f, x, opacity):
    """A dark ninja-shaped shadow clone standing on the ground at x."""
    y = f.ground
    body = g(circle(x, y - 88, 18, fill=SHADOW, stroke=f.main, stroke_width=2),
             path(f"M{fmt(x - 16)},{fmt(y - 68)} L{fmt(x + 16)},{fmt(y - 68)} L{fmt(x + 20)},{fmt(y - 30)} L{fmt(x + 14)},"
                  f"{fmt(y)} L{fmt(x + 4)},{fmt(y)} L{fmt(x)},{fmt(y - 28)} L{fmt(x - 4)},{fmt(y)} L{fmt(x - 14)},{fmt(y)} "
                  f"L{fmt(x - 20)},{fmt(y - 30)} Z", fill=SHADOW, stroke=f.main, stroke_width=2),
             ellipse(x + 7, y - 90, 3, 2, fill=f.light))
    return g(body, opacity=fmt(clamp(opacity)))


def area(f):
    """A blast wide enough for an area: each motif comes in, and at the hit frame a wide shock on
    the ground with its own burst."""
    e, t = f.e, f.t
    m = e.motif
    hit = hits(f)[0]
    k = f.since(hit)
    cx, cy, gy = f.cx, f.cy, f.ground - 6
    if m in ("dragon",):
        if -4 <= k < 0:
            kk = (k + 4) / 4
            x, y = lerp(-10, cx - 24, kk), lerp(cy - 60, cy - 6, kk) - math.sin(kk * math.pi) * 20
            for j in range(6):
                tx = x - 22 - j * 18
                ty = y + math.sin(j * 0.9 + t) * 8 - j * 2
                f.add(fx.glow(f.d, tx, ty, 20 - j * 2, f.main, 0.8, core=f.light))
            f.add(place(fx.dragon_head(26, f.main, f.dark, jaw=kk), x, y, 12))
    elif m == "breath":
        if -3 <= k <= 2:
            kk = ramp(k, -3, 0)
            for j in range(7):
                px = lerp(10, cx, kk * (j + 1) / 7)
                f.add(fx.glow(f.d, px, cy - 10 + math.sin(j + t) * 10, 16 + j * 4, f.main, 0.85, core=f.light))
    elif m == "toad":
        if -3 <= k <= 2:
            drop = ramp(k, -3, 0)
            y = lerp(80, gy, drop)
            squash = 1.0 if k < 0 else 1.0 - 0.2 * (1 - k / 3)
            f.add(place(fx.toad(46, f.main, f.light), cx, y, sx=2 - squash, scale=squash,
                        opacity=1 - clamp((k - 1) / 2)))
    elif m == "snakes":
        if -4 <= k <= 1:
            kk = ramp(k, -4, 0)
            for j in range(3):
                sx = lerp(-60, cx - 70, kk) + j * 12
                sy = gy - 6 - j * 18
                f.add(place(fx.snake(70, t * 1.3 + j, f.main, f.light, 1.2), sx, sy, -8 + j * 8))
    elif m == "wave":
        if -3 <= k <= 3:
            front = lerp(-40, f.w + 40, ramp(k, -3, 2))
            hgt = 120 * window(k, -3, 0, 4)
            wave = (f"M-20,{fmt(gy + 4)} L{fmt(front - 70)},{fmt(gy + 4)} C{fmt(front - 40)},{fmt(gy - hgt)} {fmt(front)},"
                    f"{fmt(gy - hgt * 1.1)} {fmt(front + 20)},{fmt(gy - hgt * 0.6)} C{fmt(front + 30)},{fmt(gy - hgt * 0.2)} "
                    f"{fmt(front + 40)},{fmt(gy)} {fmt(front + 50)},{fmt(gy + 4)} Z")
            f.add(path(wave, fill=f.main, stroke=f.light, stroke_width=2.5, opacity="0.9"))
            f.add(path(wave, fill=f.dark, opacity="0.5", transform=f"translate(-24 10)"))
    elif m == "jaws":
        if -4 <= k <= 2:
            open_ = clamp(-k / 4) if k <= 0 else 0
            gap = 4 + open_ * 60
            fade = 1 if k <= 0 else 1 - k / 3
            f.add(place(fx.jaw_arc(62, True, f.main), cx, cy - gap, opacity=fade))
            f.add(place(fx.jaw_arc(62, False, f.main), cx, cy + gap, opacity=fade))
            f.add(fx.glow(f.d, cx, cy, 80, f.dark, 0.6 * fade))
    elif m == "pumpkins":
        if -3 <= k < 0:
            kk = ramp(k, -3, 0)
            for j in range(3):
                px = lerp(20 + j * 30, cx - 40 + j * 40, kk)
                py = lerp(-20, gy - 16, kk) - math.sin(kk * math.pi) * 30
                f.add(place(fx.pumpkin(14), px, py, t * 30 + j * 50))
    elif m == "bones":
        if -3 <= k <= 5:
            spin = ramp(k, -3, 5)
            for j in range(7):
                a = math.radians(j * 51 + t * 30)
                dist = 30 + 40 * spin
                f.add(place(fx.bone(22, f.main), cx + math.cos(a) * dist, cy + math.sin(a) * dist * 0.6, t * 45 + j * 30,
                            opacity=1 - clamp((k - 2) / 3)))
        if -1 <= k <= 2:
            f.add(place(fx.skull(20, f.light), cx, cy - 30, opacity=1 - clamp(k / 3)))
    elif m == "serpent":
        # A crescent moon rises over the target and a serpent of moonlight dives from it.
        moon = window(t, 0, hit - 1, FRAMES - 1)
        mx, my = cx + 36, 44
        f.add(fx.glow(f.d, mx, my, 44, f.light, moon * 0.8, core=WHITE))
        f.add(place(fx.crescent(22, 15, 110, 350, WHITE, moon, core=WHITE), mx, my))
        if -3 <= k <= 0:
            kk = ramp(k, -3, 0)
            f.add(place(fx.snake(80, t, INDIGO, SPIRIT_LIGHT, 1.3), lerp(mx - 10, cx - 10, kk), lerp(my + 10, cy - 30, kk),
                        70 + kk * 30))
    elif m == "tail":
        if -3 <= k <= 2:
            kk = ramp(k, -3, 1)
            angle = lerp(-150, 10, kk)
            tail = (f"M0,0 C40,-30 90,-30 130,-10 L136,0 L130,10 C90,0 40,10 0,18 Z")
            f.add(place(g(path(tail, fill=f.main, stroke=INK, stroke_width=2),
                          path("M20,4 C60,-12 100,-12 128,-2", fill="none", stroke=f.light, stroke_width=3)),
                        cx - 130, gy - 30, angle * 0.25))
            f.add(fx.streak(cx - 120, gy - 20, cx + 60, gy - 40, 10, f.light, 0.5 * kk))
    elif m == "roar":
        for i in range(4):
            rr = (t - i * 2) * 13
            if rr > 0:
                f.add(fx.ring(cx, cy, rr, 5, f.light, clamp(1 - rr / 120), ry=rr * 0.8))
    elif m in ("fire", "oil", "flames"):
        if -2 <= k < 0:
            f.add(fx.oval_glow(f.d, cx, gy, 90, 22, f.main, 0.8))
            if m == "oil":
                for j in range(6):
                    f.add(place(fx.droplet(7, BRONZE_DARK), cx - 60 + j * 24, gy - 40 + (k + 2) * 14, 180))
    # The blast, for every motif.
    if 0 <= k <= 6:
        fade = 1 - k / 6.5
        f.add(fx.oval_glow(f.d, cx, gy - 30, 100 + k * 6, 34, f.main, fade))
        f.add(on_ground(f, 64 + k * 11, max(0.6, 6 - k * 0.8), f.light, fade))
        if m in ("dragon", "fire", "oil", "flames", "breath", "pumpkins"):
            for j in range(9):
                x = cx + (j - 4) * 26
                hgt = (70 - abs(j - 4) * 10) * window(k, -1, 1, 6) * (0.8 + 0.3 * math.sin(j * 1.9 + t))
                if hgt > 4:
                    f.add(place(fx.flame(hgt, 26, f.main, f.light, math.sin(j + t) * 0.2), x, gy + 4, opacity=fade))
        burst(f, cx, cy - (10 if m in ("toad", "wave") else 0), k, 1.3, 12)
        if m in ("toad", "tail", "snakes", "wave", "pumpkins"):
            smoke(f, cx, gy - 10, k, 6, colour=fx.mix(f.main, SMOKE_LIGHT, 0.5), rise=2.5, size=1.3)
        else:
            sparks(f, cx, cy, k, 12, 90)
        if m in ("snakes",) and k <= 3:
            for j in range(4):
                a = -90 + (j - 1.5) * 40
                f.add(place(fx.snake(50, t + j, f.main, f.light), cx, cy + 20, a - 180 + 90, opacity=1 - k / 4))


FAMILIES = {"projectile": projectile, "slash": slash, "impact": impact, "spirit": spirit, "heal": heal, "aura": aura,
            "area": area}


def frames(effect):
    """The frames of one effect as sprites named name + "_" + two-digit index."""
    out = []
    w, h = effect.canvas
    for t in range(FRAMES):
        f = Frame(effect, t)
        FAMILIES[effect.family](f)
        out.append(f.d.sprite(f"{effect.name}_{t:02d}", w, h))
    return out


def effects(skills):
    """Every effect name of the skills, with the hit frames and reach of the skills that use it."""
    found = {}
    for s in skills:
        name = s["swf"]
        if name not in EFFECTS:
            raise KeyError(f"effects :: no drawing for the effect >> {name}")
        spec = EFFECTS[name]
        e = found.setdefault(name, Effect(name, spec[0], spec[1], spec[2], spec[3] if len(spec) > 3 else 1))
        frames_hit = sorted(set(int(x) for x in str(s["hit"]).split(",") if x.strip()))
        e.hits = tuple(sorted(set(e.hits) | set(frames_hit)))
        e.wide = e.wide or s["range"] > 0 or s["position"] == 3
        e.skills.append(s)
    for e in found.values():
        if max(e.hits) >= FRAMES - 2 or max(int(s["frame"]) for s in e.skills) > FRAMES:
            raise ValueError(f"effects :: {e.name} is too short for its hit frames {e.hits}")
    return [found[k] for k in sorted(found)]
