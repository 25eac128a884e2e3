"""The prebuilt figures of guardians and creature-shaped enemies: each folder holds the actions
Standby (6 frames, played at 8 fps, the last frame the held rest pose), Attack_1 (13 frames at the
action's 12 fps: wind-up on frames 2-4, the strike on frame 5, where every skill's effect starts,
then the recovery) and the still StaticBone. Figures face right and stand on the bottom centre of
their canvas; a canvas is wide enough both ways for the lunge, so the body keeps its place.

A figure is a function of a Pose; the rig moves, leans and squashes the whole body around its
feet, and the figure uses the pose's other values (mouth, tail swing, raised limbs, glow)."""
from dataclasses import dataclass, replace

from svg import Draw, ellipse, fmt, g

STANDBY_FRAMES = 6
ATTACK_FRAMES = 13
STATIC_SCALE = 2  # the still picture is drawn at twice the battle size, for the large previews


@dataclass
class Pose:
    breath: float = 0.0  # 0 to 1, the idle breath
    lean: float = 0.0  # degrees about the feet, positive leans forward (to the right)
    dx: float = 0.0
    dy: float = 0.0  # negative is up
    squash: float = 0.0  # positive crouches, negative stretches
    mouth: float = 0.0  # 0 shut to 1 wide open
    swing: float = 0.0  # -1 to 1, the sway of tails, wings and loose parts
    blink: bool = False
    power: float = 0.0  # 0 to 1, the glow of a strike
    arm: float = 0.0  # 0 to 1, a limb (or wing, or weapon) drawn back for the blow

    def but(self, **kw):
        return replace(self, **kw)


REST = Pose()


def standby_poses():
    breath = [0.2, 0.55, 0.9, 1.0, 0.55, 0.0]
    swing = [0.0, 0.5, 1.0, 0.6, -0.3, -0.1]
    return [REST.but(breath=b, swing=s, blink=(i == 3)) for i, (b, s) in enumerate(zip(breath, swing))]


def attack_poses(lunge):
    """Wind-up, strike on frame 5, recovery; lunge is how far the strike carries forward."""
    keys = [
        REST,
        REST.but(squash=0.3, lean=-5, arm=0.3, swing=-0.3),
        REST.but(squash=0.6, lean=-11, dx=-lunge * 0.25, arm=0.8, swing=-0.8, mouth=0.1),
        REST.but(squash=0.35, lean=-8, dx=-lunge * 0.2, arm=1.0, swing=-1.0),
        REST.but(squash=-0.25, lean=13, dx=lunge, mouth=1.0, power=1.0, swing=0.9),
        REST.but(squash=-0.1, lean=11, dx=lunge * 0.95, mouth=0.8, power=0.8, swing=1.0),
        REST.but(lean=8, dx=lunge * 0.8, mouth=0.5, power=0.5, swing=0.7),
        REST.but(lean=4, dx=lunge * 0.6, mouth=0.2, power=0.2, swing=0.4),
        REST.but(lean=2, dx=lunge * 0.4, swing=0.1),
        REST.but(squash=0.1, dx=lunge * 0.25, swing=-0.1),
        REST.but(dx=lunge * 0.1, swing=-0.2),
        REST.but(dx=lunge * 0.04, swing=-0.1),
        REST,
    ]
    assert len(keys) == ATTACK_FRAMES
    return keys


@dataclass
class Figure:
    """One folder's figure: its drawing, the canvas it stands on and how far it lunges."""
    folder: str
    name: str
    draw: object  # function(Draw, Pose) -> markup around the feet, facing right
    width: int
    height: int
    lunge: float = 18.0
    floats: bool = False  # hovers: bobs with its breath and casts a shadow
    description: str = ""


def body_transform(fig, p, scale=1.0):
    """The rig: the whole figure moved, leant about its feet and squashed, on its canvas."""
    sx = 1 + p.squash * 0.07
    sy = 1 - p.squash * 0.12 + p.breath * 0.03
    hover = -6 - 3 * p.breath if fig.floats else 0
    x0, y0 = fig.width * scale / 2, fig.height * scale
    return (f"translate({fmt(x0)} {fmt(y0)}) scale({fmt(scale)}) translate({fmt(p.dx)} {fmt(p.dy + hover)}) "
            f"rotate({fmt(p.lean)}) scale({fmt(sx)} {fmt(sy)})")


def frame(fig, p, name, scale=1.0):
    d = Draw()
    if fig.floats:
        shade = 1 - 0.25 * p.breath
        d.add(ellipse(fig.width * scale / 2 + p.dx * scale, fig.height * scale - 3 * scale, 26 * scale * shade,
                      5 * scale * shade, fill="#000000", opacity="0.25"))
    d.add(g(fig.draw(d, p), transform=body_transform(fig, p, scale)))
    return d.sprite(name, int(fig.width * scale), int(fig.height * scale))


def standby(fig):
    return [frame(fig, p, f"Standby_{i:02d}") for i, p in enumerate(standby_poses())]


def attack(fig):
    return [frame(fig, p, f"Attack_1_{i:02d}") for i, p in enumerate(attack_poses(fig.lunge))]


def static(fig):
    return frame(fig, REST.but(breath=0.4), "StaticBone", STATIC_SCALE)
