"""The cut-out skeleton of a human figure and its actions.

The figure faces right and stands on the origin (y grows downwards, the soles at y 0). Every part
slot is a flat child of the action clip whose per-frame transform is "translate(x y) rotate(a)":
the slot's origin is the part's joint, and each part is drawn in its own frame (limbs hang along
+y from their joint, the torso and the head rise along -y, hands are centred on the fist and
hold weapons along +x, feet point their toes along +x).

Poses name angles in degrees, "forward" positive: a limb at 0 hangs straight down, at 90 points
ahead, at 180 straight up. The torso and head lean forward with positive angles. Elbows bend
forwards, knees backwards. Legs are placed by their ankles (two-bone IK) so feet stay planted.
"""
import math
from dataclasses import dataclass, replace

# Slot names in drawing order, back to front. The figure faces right, so its right side is the
# side nearer the viewer and its left limbs are drawn behind the body.
SLOTS = ["back_hair", "back",
         "l_upperarm", "l_lowerarm", "l_weapon", "l_hand",
         "l_upperleg", "l_lowerleg", "l_foot",
         "r_upperleg", "r_lowerleg", "r_foot",
         "hip", "body", "head",
         "r_upperarm", "r_lowerarm", "r_weapon", "r_hand"]

# Bone lengths in pixels at scale 1.
THIGH = 44
SHIN = 42
ANKLE_HEIGHT = 10  # from the ankle joint down to the sole
TORSO = 58  # hip joint of the torso to the neck
SHOULDER = 50  # up the torso from its joint
UPPER_ARM = 34
FOREARM = 32  # elbow to the centre of the fist
PELVIS_TO_TORSO = -2
PELVIS_TO_HIP_JOINT = 4

STAND_Y = -(PELVIS_TO_HIP_JOINT + THIGH + SHIN + ANKLE_HEIGHT)
GROUND = -ANKLE_HEIGHT  # ankle height of a foot flat on the ground

# How far a held weapon is taken to reach beyond the fist when an action's reach is measured.
WEAPON_REACH = 75


@dataclass
class Pose:
    x: float = 0.0  # pelvis position
    y: float = STAND_Y + 4
    pelvis: float = 4.0  # lean of the hip piece
    torso: float = 8.0
    head: float = -4.0
    r_arm: float = 30.0  # upper arm, world angle
    r_elbow: float = 50.0
    r_grip: float | None = 20.0  # hand (and weapon) world angle, 0 = weapon pointing ahead
    l_arm: float = -10.0
    l_elbow: float = 60.0
    l_grip: float | None = 10.0
    r_ankle: tuple = (16.0, GROUND)
    l_ankle: tuple = (-18.0, GROUND)
    r_foot: float = 0.0  # foot angle, positive points the toes down
    l_foot: float = 0.0
    # Legs by angles instead of ankles (thigh world angle, knee bend), for running and jumps.
    r_leg: tuple | None = None
    l_leg: tuple | None = None

    def but(self, **kw):
        return replace(self, **kw)


READY = Pose()
STILL = Pose(y=STAND_Y + 1, pelvis=0, torso=2, head=0, r_arm=14, r_elbow=18, r_grip=-60, l_arm=-10, l_elbow=14,
             l_grip=150, r_ankle=(11, GROUND), l_ankle=(-11, GROUND))


def _mul(a, b):
    """Product of two affine matrices (a, b, c, d, e, f) as in SVG."""
    a0, b0, c0, d0, e0, f0 = a
    a1, b1, c1, d1, e1, f1 = b
    return (a0 * a1 + c0 * b1, b0 * a1 + d0 * b1, a0 * c1 + c0 * d1, b0 * c1 + d0 * d1,
            a0 * e1 + c0 * f1 + e0, b0 * e1 + d0 * f1 + f0)


def _frame(x, y, angle):
    r = math.radians(angle)
    return (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), x, y)


def _apply(m, px, py):
    return m[0] * px + m[2] * py + m[4], m[1] * px + m[3] * py + m[5]


def _leg_ik(hip, ankle):
    """Thigh world angle and knee bend (both forward-positive degrees) that put the ankle at the
    target, the knee pointing ahead; a target out of reach straightens the leg towards it."""
    dx, dy = ankle[0] - hip[0], ankle[1] - hip[1]
    d = min(math.hypot(dx, dy), THIGH + SHIN - 0.01)
    base = math.degrees(math.atan2(dx, dy))
    alpha = math.degrees(math.acos((THIGH ** 2 + d ** 2 - SHIN ** 2) / (2 * THIGH * d)))
    beta = math.degrees(math.acos((THIGH ** 2 + SHIN ** 2 - d ** 2) / (2 * THIGH * SHIN)))
    return base + alpha, 180 - beta


def solve(p):
    """Slot name -> (x, y, rotation) of a pose."""
    out = {}

    def put(slot, m):
        angle = math.degrees(math.atan2(m[1], m[0]))
        out[slot] = (m[4], m[5], angle)

    pelvis = _frame(p.x, p.y, p.pelvis)
    put("hip", pelvis)
    tx, ty = _apply(pelvis, 0, PELVIS_TO_TORSO)
    torso = _frame(tx, ty, p.torso)
    put("body", torso)
    nx, ny = _apply(torso, 0, -TORSO)
    head = _frame(nx, ny, p.torso + p.head)
    put("head", head)
    put("back_hair", head)
    bx, by = _apply(torso, 0, -SHOULDER)
    put("back", _frame(bx, by, p.torso))

    for side in ("r", "l"):
        sx, sy = _apply(torso, 1 if side == "r" else -1, -SHOULDER)
        arm = getattr(p, side + "_arm")
        upper = _frame(sx, sy, -arm)
        put(side + "_upperarm", upper)
        ex, ey = _apply(upper, 0, UPPER_ARM)
        lower = _frame(ex, ey, -(arm + getattr(p, side + "_elbow")))
        put(side + "_lowerarm", lower)
        hx, hy = _apply(lower, 0, FOREARM)
        grip = getattr(p, side + "_grip")
        # Without a grip the fist keeps the forearm's line and a held weapon points ahead of it.
        hand_angle = grip if grip is not None else -(arm + getattr(p, side + "_elbow")) + 90
        hand = _frame(hx, hy, hand_angle)
        put(side + "_hand", hand)
        put(side + "_weapon", hand)

        jx, jy = _apply(pelvis, 2 if side == "r" else -2, PELVIS_TO_HIP_JOINT)
        leg = getattr(p, side + "_leg")
        thigh_angle, knee = leg if leg is not None else _leg_ik((jx, jy), getattr(p, side + "_ankle"))
        thigh = _frame(jx, jy, -thigh_angle)
        put(side + "_upperleg", thigh)
        kx, ky = _apply(thigh, 0, THIGH)
        shin = _frame(kx, ky, -(thigh_angle - knee))
        put(side + "_lowerleg", shin)
        ax, ay = _apply(shin, 0, SHIN)
        put(side + "_foot", _frame(ax, ay, getattr(p, side + "_foot")))
    return out


def reach(poses):
    """Half the width of a strip on the ground, centred on the origin, that holds the figure in
    every pose. The game centres an action on its frames' common bounds, so an action clip that
    holds such a strip keeps the figure's body on the action's origin however far it reaches."""
    far = 0.0
    for p in poses:
        for slot, (x, y, a) in solve(p).items():
            far = max(far, abs(x))
            if slot.endswith("_hand"):
                far = max(far, abs(x + WEAPON_REACH * math.cos(math.radians(a))))
    return math.ceil(far + 14)


def _ease(t):
    return t * t * (3 - 2 * t)


def _mix(a, b, t):
    if a is None or b is None:
        return b if t >= 0.5 else a
    if isinstance(a, tuple):
        return tuple(_mix(x, y, t) for x, y in zip(a, b))
    return a + (b - a) * t


def planted(p):
    """The same pose with its legs given by ankle positions, so that poses tween smoothly."""
    if p.r_leg is None and p.l_leg is None:
        return p
    slots = solve(p)
    return p.but(r_leg=None, l_leg=None, r_ankle=slots["r_foot"][:2], l_ankle=slots["l_foot"][:2])


def tween(keys, frames):
    """Poses of frames 1..frames from (frame, pose[, "linear"]) keys: eased in-betweens."""
    keys = [(k[0], planted(k[1])) + tuple(k[2:]) for k in keys]
    out = []
    for f in range(1, frames + 1):
        before = max((k for k in keys if k[0] <= f), key=lambda k: k[0])
        after = [k for k in keys if k[0] > f]
        if not after or before[0] == f:
            out.append(before[1])
            continue
        nxt = min(after, key=lambda k: k[0])
        t = (f - before[0]) / (nxt[0] - before[0])
        if len(nxt) < 3 or nxt[2] != "linear":
            t = _ease(t)
        a, b = before[1], nxt[1]
        out.append(Pose(**{name: _mix(getattr(a, name), getattr(b, name), t) for name in a.__dataclass_fields__}))
    return out


# ---------------------------------------------------------------- the actions


def standby():
    """Idle loop at 8 fps whose last frame lasts 1.5 s: a breath, then the ready stance held."""
    bob = [0, 1.5, 3, 3, 1.5, 0]
    return [READY.but(y=READY.y + b, torso=READY.torso + b * 0.6, head=READY.head - b * 0.5,
                      r_arm=READY.r_arm - b, l_arm=READY.l_arm + b * 0.5) for b in bob]


def run():
    """Eight-frame running loop, leaning into the run, arms swept back like a sprinting ninja."""
    poses = []
    for i in range(8):
        q = 2 * math.pi * i / 8
        bob = 3 * math.cos(2 * q)

        def leg(phase):
            thigh = 40 * math.sin(phase) + 6
            knee = 20 + 65 * max(0.0, math.cos(phase))
            return (thigh, knee)

        poses.append(Pose(x=4, y=STAND_Y + 3 - bob, pelvis=14, torso=24, head=-14,
                          r_arm=-62 + 12 * math.sin(q), r_elbow=12, r_grip=165,
                          l_arm=-56 - 12 * math.sin(q), l_elbow=16, l_grip=170,
                          r_leg=leg(q), l_leg=leg(q + math.pi),
                          r_foot=10 * math.sin(q) + 5, l_foot=-10 * math.sin(q) + 5))
    return poses


def charge():
    """Gathers strength: crouches into a hand seal at the chest and trembles, then rises."""
    seal = READY.but(y=READY.y + 16, torso=16, head=10, r_arm=26, r_elbow=104, r_grip=-70, l_arm=34,
                     l_elbow=98, l_grip=-80, r_ankle=(24, GROUND), l_ankle=(-26, GROUND))
    keys = [(1, READY), (3, seal), (5, seal.but(x=1, y=seal.y + 1)), (6, seal.but(x=-1)), (7, seal.but(x=1, y=seal.y + 1)),
            (8, seal.but(x=-1)), (9, seal.but(x=1)), (10, seal), (14, READY)]
    return tween(keys, 14)


def attack_throw():
    """Attack_1: an overhand throw from the front hand, released at frame 5."""
    wind = READY.but(x=-6, torso=-12, head=-8, r_arm=205, r_elbow=70, r_grip=-120, l_arm=80, l_elbow=10, l_grip=0,
                     r_ankle=(12, GROUND), l_ankle=(-24, GROUND))
    release = READY.but(x=8, y=READY.y + 4, torso=26, head=-6, r_arm=92, r_elbow=4, r_grip=0, l_arm=-30,
                        l_elbow=40, r_ankle=(34, GROUND), l_ankle=(-22, GROUND))
    follow = release.but(x=10, y=release.y + 3, torso=32, r_arm=45, r_elbow=8, r_grip=18)
    keys = [(1, READY), (3, wind), (5, release, "linear"), (7, follow), (10, follow.but(torso=20)), (13, READY)]
    return tween(keys, 13)


def attack_lunge():
    """Attack_2: coils back, then lunges into a long straight stab."""
    coil = READY.but(x=-8, y=READY.y + 6, torso=0, head=-2, r_arm=-30, r_elbow=100, r_grip=0, l_arm=60, l_elbow=40,
                     l_grip=-30, r_ankle=(10, GROUND), l_ankle=(-26, GROUND))
    lunge = READY.but(x=24, y=READY.y + 12, pelvis=14, torso=32, head=-22, r_arm=90, r_elbow=0, r_grip=0, l_arm=-50,
                      l_elbow=10, l_grip=-200, r_ankle=(62, GROUND), l_ankle=(-30, GROUND), l_foot=-10)
    keys = [(1, READY), (3, coil), (5, lunge, "linear"), (8, lunge.but(x=22)), (10, coil.but(x=0, r_arm=40, r_elbow=60)),
            (13, READY)]
    return tween(keys, 13)


def attack_sweep():
    """Attack_3: a wide horizontal slash from behind the shoulder to the front."""
    wind = READY.but(x=-4, torso=-6, head=0, r_arm=70, r_elbow=120, r_grip=-160, l_arm=30, l_elbow=80, l_grip=-20,
                     r_ankle=(14, GROUND), l_ankle=(-22, GROUND))
    slash = READY.but(x=10, y=READY.y + 6, torso=24, head=-10, r_arm=100, r_elbow=0, r_grip=8, l_arm=-40,
                      l_elbow=20, l_grip=40, r_ankle=(40, GROUND), l_ankle=(-24, GROUND))
    # The blade carries on through, level, and ends behind the body with the arm across the chest,
    # so the cut reads as sideways rather than as an uppercut; it turns back over the top (-188,
    # not 172), so a long blade never sweeps through the floor on the way back.
    follow = slash.but(x=12, torso=20, r_arm=66, r_elbow=84, r_grip=-188, l_arm=-30)
    keys = [(1, READY), (3, wind), (5, slash, "linear"), (6, follow, "linear"), (9, follow.but(torso=14, r_arm=58)),
            (13, READY)]
    return tween(keys, 13)


def attack_smash():
    """Attack_4: a small hop with the weapon raised, then a smash straight down."""
    up = READY.but(x=2, y=STAND_Y - 16, pelvis=-4, torso=-8, head=-10, r_arm=190, r_elbow=20, r_grip=-110, l_arm=172,
                   l_elbow=20, l_grip=-100, r_leg=(30, 70), l_leg=(-6, 60), r_foot=20, l_foot=30)
    smash = READY.but(x=16, y=READY.y + 16, pelvis=16, torso=38, head=-20, r_arm=62, r_elbow=0, r_grip=22, l_arm=50,
                      l_elbow=10, l_grip=30, r_ankle=(44, GROUND), l_ankle=(-16, GROUND))
    keys = [(1, READY), (2, READY.but(y=READY.y + 6, torso=14)), (3, up), (5, smash, "linear"), (8, smash),
            (13, READY)]
    return tween(keys, 13)


def attack_rising():
    """Attack_5: drops low, then springs up with a rising cut."""
    low = READY.but(y=READY.y + 18, torso=28, head=-16, r_arm=22, r_elbow=10, r_grip=-160, l_arm=-30, l_elbow=30,
                    r_ankle=(20, GROUND), l_ankle=(-22, GROUND))
    rise = READY.but(x=10, y=STAND_Y - 6, pelvis=-2, torso=-10, head=-6, r_arm=176, r_elbow=0, r_grip=-84, l_arm=-40,
                     l_elbow=20, l_grip=60, r_leg=(20, 30), l_ankle=(-14, GROUND), r_foot=30)
    keys = [(1, READY), (3, low), (5, rise, "linear"), (7, rise.but(y=rise.y - 2)), (10, low.but(y=READY.y + 6)),
            (13, READY)]
    return tween(keys, 13)


def attack_jabs():
    """Attack_6: three quick jabs, front hand, back hand, front hand."""
    back = READY.but(torso=10, r_arm=10, r_elbow=110, r_grip=0, l_arm=20, l_elbow=110, l_grip=0)
    right = back.but(x=6, torso=20, r_arm=88, r_elbow=0, r_ankle=(26, GROUND))
    left = back.but(x=8, torso=22, l_arm=86, l_elbow=0, r_arm=0, r_elbow=120, r_ankle=(28, GROUND))
    keys = [(1, READY), (2, back), (3, right, "linear"), (4, back.but(x=4)), (5, left, "linear"), (6, back.but(x=6)),
            (7, right.but(x=10), "linear"), (9, back), (12, READY)]
    return tween(keys, 12)


def attack_leap():
    """Attack_7: a leap forward, arms crossed and flung open in the air, then a landing."""
    crouch = READY.but(y=READY.y + 16, torso=20, head=-6, r_arm=60, r_elbow=120, r_grip=-130, l_arm=70,
                       l_elbow=120, l_grip=-120, r_ankle=(18, GROUND), l_ankle=(-20, GROUND))
    air = READY.but(x=26, y=STAND_Y - 34, pelvis=10, torso=16, head=-14, r_arm=128, r_elbow=0, r_grip=-40,
                    l_arm=-70, l_elbow=0, l_grip=120, r_leg=(70, 110), l_leg=(20, 100), r_foot=20, l_foot=30)
    land = READY.but(x=30, y=READY.y + 18, torso=30, head=-12, r_arm=80, r_elbow=10, r_grip=30, l_arm=-40,
                     l_elbow=20, r_ankle=(52, GROUND), l_ankle=(6, GROUND))
    keys = [(1, READY), (3, crouch), (5, air, "linear"), (7, land), (9, land.but(y=land.y - 6)),
            (14, READY)]
    return tween(keys, 14)


def attack_slam():
    """Attack_8: raises both arms high and slams both hands to the ground."""
    high = READY.but(y=STAND_Y - 2, pelvis=-4, torso=-10, head=-12, r_arm=182, r_elbow=8, r_grip=-90, l_arm=172,
                     l_elbow=10, l_grip=-90, r_ankle=(14, GROUND - 4), l_ankle=(-14, GROUND), r_foot=14)
    slam = READY.but(x=6, y=STAND_Y + 30, pelvis=26, torso=52, head=-30, r_arm=40, r_elbow=0, r_grip=8, l_arm=28,
                     l_elbow=0, l_grip=14, r_ankle=(34, GROUND), l_ankle=(-30, GROUND))
    keys = [(1, READY), (3, high), (5, slam, "linear"), (9, slam.but(y=slam.y - 3)), (13, READY)]
    return tween(keys, 13)


def attack_push():
    """Attack_9: draws both hands to the hip, then pushes both palms forward."""
    pull = READY.but(x=-6, torso=0, head=0, r_arm=-24, r_elbow=100, r_grip=-90, l_arm=-28, l_elbow=100, l_grip=-90,
                     r_ankle=(12, GROUND), l_ankle=(-22, GROUND))
    push = READY.but(x=12, y=READY.y + 6, torso=18, head=-14, r_arm=86, r_elbow=0, r_grip=-90, l_arm=92, l_elbow=0,
                     l_grip=-90, r_ankle=(40, GROUND), l_ankle=(-22, GROUND))
    keys = [(1, READY), (3, pull), (5, push, "linear"), (9, push.but(x=11)), (13, READY)]
    return tween(keys, 13)


def attack_call():
    """Attack_10: a hand seal at the chest, then the front hand raised high to call on a power."""
    seal = READY.but(y=READY.y + 4, torso=10, head=10, r_arm=40, r_elbow=112, r_grip=-60, l_arm=48, l_elbow=104,
                     l_grip=-70)
    raised = READY.but(y=STAND_Y - 2, pelvis=-2, torso=-8, head=-18, r_arm=170, r_elbow=0, r_grip=-90, l_arm=50,
                       l_elbow=100, l_grip=-70, r_ankle=(16, GROUND - 3), r_foot=12)
    keys = [(1, READY), (3, seal), (5, raised, "linear"), (9, raised.but(r_arm=168)), (13, READY)]
    return tween(keys, 13)


def static_bone():
    """A still, upright full-body pose for previews."""
    return [STILL]


# Action name -> (poses, a short description for the docs).
ACTIONS = {
    "Standby": (standby, "idle breath at 8 fps; the last frame, the ready stance, is held"),
    "Run": (run, "running loop"),
    "Charge": (charge, "crouch into a hand seal and tremble"),
    "Attack_1": (attack_throw, "overhand throw"),
    "Attack_2": (attack_lunge, "lunge and straight stab"),
    "Attack_3": (attack_sweep, "wide horizontal slash"),
    "Attack_4": (attack_smash, "hop and overhead smash"),
    "Attack_5": (attack_rising, "low crouch and rising cut"),
    "Attack_6": (attack_jabs, "three quick jabs"),
    "Attack_7": (attack_leap, "leap with arms flung open"),
    "Attack_8": (attack_slam, "both hands slammed to the ground"),
    "Attack_9": (attack_push, "two-palm push"),
    "Attack_10": (attack_call, "hand seal, then the hand raised high"),
    "StaticBone": (static_bone, "still upright pose for previews"),
}
