"""The swooshes: the rush of air drawn at the attacker while it strikes, one per group of attack
actions (a2: the throw, lunge and sweep of Attack_1 to 3; a3: the smash, rising cut and jabs of
Attack_4 to 6; a4: the leap and slam of Attack_7 and 8; a1: the push and the call of Attack_9
and 10). They play with the attack from its first frame, so they peak on the strike (frame 5,
index 4). The game stands a swoosh 40 px below the attacker's feet and mirrors it for an
attacker facing left, so the canvas bottom lies 40 px under the feet and the strike goes right."""
import math

import fx
from fx import place, ramp, window
from svg import Draw, SKY, SMOKE_LIGHT, SPIRIT_LIGHT, WHITE, WOOD_LIGHT

FRAMES = 10
WIDTH, HEIGHT = 260, 210
FEET = 40  # the feet stand this far above the canvas bottom
STRIKE = 4


class Frame:
    def __init__(self, t):
        self.t = t
        self.d = Draw()
        self.cx = WIDTH / 2
        self.feet = HEIGHT - FEET
        self.chest = self.feet - 62

    def add(self, *markup):
        self.d.add(*markup)


def air_arc(f, r, a0, a1, width, opacity, colour=WHITE):
    return place(fx.crescent(r, width, a0, a1, colour, opacity, core=WHITE), f.cx + 10, f.chest)


def forward_rush(f):
    """a2: a wide crescent of air sweeping forward at chest height, speed lines trailing."""
    t = f.t
    k = window(t, 1, STRIKE, FRAMES - 2)
    if k > 0:
        sweep = 40 + 100 * ramp(t, 1, STRIKE + 1)
        f.add(air_arc(f, 64, -sweep / 2 - 10, sweep / 2 - 10, 16 * k, 0.85 * k, SPIRIT_LIGHT))
    for i in range(5):
        y = f.chest - 30 + i * 15
        reach = 60 + 60 * ramp(t, 0, STRIKE)
        op = window(t, 0, STRIKE, FRAMES - 1) * 0.7
        f.add(fx.streak(f.cx - reach, y + (i % 2) * 4, f.cx - reach + 50 + i * 6, y, 3, WHITE, op))


def vertical_arc(f):
    """a3: an arc of air from overhead down in front of the body, a puff at the feet."""
    t = f.t
    k = window(t, 1, STRIKE, FRAMES - 2)
    if k > 0:
        end = -90 + 150 * ramp(t, 1, STRIKE + 1)
        f.add(place(fx.crescent(58, 16 * k, -150, end, SPIRIT_LIGHT, 0.85 * k, core=WHITE), f.cx + 6, f.chest + 6))
    for i in range(3):
        f.add(fx.puff(f.cx + 30 + i * 16, f.feet - 6, 9 * window(t, STRIKE - 1, STRIKE + 1, FRAMES), SMOKE_LIGHT, 0.7))


def ground_shock(f):
    """a4: dust kicked up at the take-off, then a shock ring and flying pebbles on the landing."""
    t = f.t
    take_off = window(t, 0, 1, 4)
    for i in range(4):
        f.add(fx.puff(f.cx - 30 + i * 20, f.feet - 6 - take_off * 4, 10 * take_off, SMOKE_LIGHT, 0.75))
    k = t - STRIKE
    if 0 <= k <= 5:
        rx = 44 + k * 16
        f.add(fx.ring(f.cx + 20, f.feet - 4, rx, max(0.6, 6 - k), WHITE, 1 - k / 5.5, ry=rx * 0.28))
        for i in range(6):
            a = math.radians(-170 + i * 32)
            d = 20 + k * 12
            f.add(place(fx.rock(4, WOOD_LIGHT, i), f.cx + 20 + math.cos(a) * d, f.feet - 8 + math.sin(a) * d * 0.6 + k * k,
                        k * 40, opacity=1 - k / 6))
        for i in range(5):
            f.add(fx.puff(f.cx - 20 + i * 20, f.feet - 8 - k * 2, 8 + k * 2.5, SMOKE_LIGHT, 0.7 * (1 - k / 6)))


def spirit_push(f):
    """a1: rings of force pulsing out from the hands, forward."""
    t = f.t
    for i in range(3):
        age = t - (STRIKE - 2) - i
        if 0 <= age <= 4:
            x = f.cx + 30 + age * 18
            f.add(fx.ring(x, f.chest + 6, 10 + age * 3, max(0.6, 5 - age), SKY, 1 - age / 5, ry=24 + age * 7))
    glow = window(t, 0, STRIKE, FRAMES - 1)
    f.add(fx.glow(f.d, f.cx + 30, f.chest + 6, 30 * glow, SPIRIT_LIGHT, glow))
    for i in range(5):
        a = t * 50 + i * 72
        f.add(fx.sparkle(f.cx + 30 + math.cos(math.radians(a)) * 26, f.chest + 6 + math.sin(math.radians(a)) * 26,
                         4, WHITE, glow, a))


# Name -> (drawing, the attack actions that use it, description).
SWOOSHES = {
    "a1": (spirit_push, "rings of force pushed forward from the hands, in pale sky blue"),
    "a2": (forward_rush, "a wide crescent of air sweeping forward at chest height, speed lines"),
    "a3": (vertical_arc, "an arc of air from overhead down in front, a puff of dust at the feet"),
    "a4": (ground_shock, "dust at the take-off, a shock ring and pebbles on the landing"),
}


def frames(name):
    draw = SWOOSHES[name][0]
    out = []
    for t in range(FRAMES):
        f = Frame(t)
        draw(f)
        out.append(f.d.sprite(f"{name}_{t:02d}", WIDTH, HEIGHT))
    return out

