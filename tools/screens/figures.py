"""The people and creatures of the story pictures, in the chibi manner of the battle figures: a big
head, a short body, ink outlines, flat colours lit from the top left. Each is drawn around its feet
at (0, 0) about 150 px tall at scale 1, facing right; place it with fx.place (a negative sx mirrors
it)."""
from svg import (circle, ellipse, fmt, g, line, path, rect, GOLD, GOLD_DARK, GOLD_LIGHT, HAIR_BLACK, INDIGO,
                 INDIGO_DARK, INK, RED, RED_DARK, SKIN, SKIN_DARK, SMOKE_LIGHT, STEEL, STEEL_DARK, WHITE, WOOD,
                 WOOD_DARK, WOOD_LIGHT)

OUT = dict(stroke=INK, stroke_width=2.2, stroke_linejoin="round")
THIN = dict(stroke=INK, stroke_width=1.6, stroke_linejoin="round")


def _legs(pants, stride=0.0):
    """Two short legs with sandals; stride spreads them for a step."""
    parts = []
    for side in (-1, 1):
        x = side * (8 + stride * 6)
        lean = side * stride * 6
        parts.append(path(f"M{fmt(x - 7)},-30 L{fmt(x + 7)},-30 L{fmt(x + 6 + lean)},-6 L{fmt(x - 6 + lean)},-6 Z",
                          fill=pants, **THIN))
        parts.append(ellipse(x + lean + side * 2, -3, 9, 4.5, fill=WOOD_DARK, **THIN))
    return g(*parts)


def _scarf(colour, dark, flutter=1.0):
    """The scarf round the neck and its two tails blowing back (to the left)."""
    tail = (f"M-10,-66 C{fmt(-30 * flutter)},-70 {fmt(-42 * flutter)},-58 {fmt(-58 * flutter)},-64 "
            f"C{fmt(-50 * flutter)},-52 {fmt(-34 * flutter)},-52 -8,-58 Z")
    tail2 = (f"M-10,-62 C{fmt(-26 * flutter)},-56 {fmt(-36 * flutter)},-44 {fmt(-50 * flutter)},-44 "
             f"C{fmt(-38 * flutter)},-38 {fmt(-22 * flutter)},-44 -6,-56 Z")
    return g(path(tail2, fill=dark, **THIN), path(tail, fill=colour, **THIN),
             rect(-17, -70, 34, 11, 5, fill=colour, **THIN))


def _body(jacket, jacket_dark, sash):
    return g(path("M-19,-66 C-22,-50 -22,-38 -20,-28 L20,-28 C22,-38 22,-50 19,-66 Z", fill=jacket, **OUT),
             path("M-2,-66 L-2,-30", stroke=jacket_dark, stroke_width=2),
             rect(-21, -42, 42, 8, 2, fill=sash, **THIN))


def _head_front(hood, band, eyes=True):
    """The hooded head seen from the front: a face window under a steel headband plate."""
    parts = [circle(0, -104, 40, fill=hood, **OUT),
             path("M-26,-104 C-26,-82 -12,-72 0,-72 C12,-72 26,-82 26,-104 C26,-112 20,-118 0,-118 "
                  "C-20,-118 -26,-112 -26,-104 Z", fill=SKIN, **THIN),
             path("M-30,-122 C-14,-128 14,-128 30,-122 L28,-112 C12,-117 -12,-117 -28,-112 Z", fill=band, **THIN),
             rect(-13, -126, 26, 13, 3, fill=STEEL, **THIN),
             path("M-6,-120 L6,-120 M0,-124 L0,-116", stroke=STEEL_DARK, stroke_width=1.6),
             ellipse(-14, -128, 10, 5, fill=WHITE, opacity="0.18")]
    if eyes:
        for side in (-1, 1):
            parts += [ellipse(side * 11, -100, 5.5, 7.5, fill=INK),
                      circle(side * 11 + 2, -103, 2, fill=WHITE),
                      ellipse(side * 18, -89, 5, 3, fill=RED, opacity="0.25")]
        parts.append(path("M-5,-84 Q0,-80 5,-84", fill="none", stroke=INK, stroke_width=1.8, stroke_linecap="round"))
    return g(*parts)


def _arm(x, y, angle, sleeve, hand=SKIN):
    """One short arm from the shoulder at (x, y), turned by angle degrees (0 hangs down)."""
    return g(rect(-6, 0, 12, 24, 6, fill=sleeve, **THIN), circle(0, 27, 6, fill=hand, **THIN),
             transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})")


def ninja(pose="stand", jacket=INDIGO, jacket_dark=INDIGO_DARK, hood="#2c3350", scarf=RED, scarf_dark=RED_DARK,
          sash=GOLD_DARK, pants="#3a3048"):
    """The young ninja. Poses: "stand" (arms at rest), "train" (a wooden sword raised over the
    head, about to cut), "bow" (head lowered, both hands out to take something), "walk" (seen
    from behind, striding away with a bundle on the back)."""
    if pose == "walk":
        return g(_legs(pants, 1.0),
                 path("M-19,-66 C-22,-50 -22,-38 -20,-28 L20,-28 C22,-38 22,-50 19,-66 Z", fill=jacket, **OUT),
                 rect(-21, -42, 42, 8, 2, fill=sash, **THIN),
                 _arm(-19, -62, 20, jacket), _arm(19, -62, -18, jacket),
                 # The travel bundle across the back, tied with a cord over the shoulder.
                 ellipse(2, -54, 20, 15, fill="#c8a068", **OUT),
                 path("M-14,-64 L16,-40", stroke=WOOD_DARK, stroke_width=3),
                 path("M-14,-66 C-8,-58 8,-58 14,-66", fill="none", stroke="#a07840", stroke_width=1.5),
                 _scarf(scarf, scarf_dark, 0.7),
                 circle(0, -104, 40, fill=hood, **OUT),
                 path("M-34,-118 C-14,-124 14,-124 34,-118 L33,-108 C14,-113 -14,-113 -33,-108 Z", fill=scarf,
                      **THIN),
                 # The headband's knot and its two tails.
                 circle(0, -110, 6, fill=scarf_dark, **THIN),
                 path("M0,-108 C-8,-94 -20,-88 -30,-84 L-24,-80 C-14,-86 -4,-94 2,-106 Z", fill=scarf, **THIN),
                 path("M2,-108 C8,-96 16,-92 24,-90 L22,-84 C12,-88 4,-96 -1,-106 Z", fill=scarf_dark, **THIN),
                 ellipse(-14, -128, 12, 6, fill=WHITE, opacity="0.16"))
    if pose == "train":
        sword = g(rect(-4, -70, 8, 70, 3, fill=WOOD_LIGHT, **THIN), rect(-6, -4, 12, 18, 3, fill=WOOD_DARK, **THIN),
                  rect(-8, -6, 16, 4, 1, fill=INK), transform="translate(24 -128) rotate(40)")
        return g(_legs(pants, 0.6), _scarf(scarf, scarf_dark, 1.1), _body(jacket, jacket_dark, sash), sword,
                 _arm(-17, -62, 150, jacket), _arm(17, -62, 160, jacket), _head_front(hood, scarf))
    if pose == "bow":
        return g(_legs(pants), _scarf(scarf, scarf_dark, 0.6), _body(jacket, jacket_dark, sash),
                 _arm(-16, -62, -60, jacket), _arm(16, -62, -70, jacket),
                 g(_head_front(hood, scarf), transform="translate(6 8) rotate(12 0 -80)"))
    return g(_legs(pants), _scarf(scarf, scarf_dark), _body(jacket, jacket_dark, sash),
             _arm(-19, -62, 12, jacket), _arm(19, -62, -12, jacket), _head_front(hood, scarf))


def elder(pose="stand", robe="#8a5a2a", robe_dark="#5a3618", trim=GOLD):
    """The old master: a bald head with a white beard and brows, a long robe, a gnarled staff.
    Poses: "stand" (leaning on the staff), "give" (holding a scroll out in front)."""
    staff = g(path("M0,0 L0,-150", stroke=WOOD_DARK, stroke_width=7, stroke_linecap="round"),
              path("M0,0 L0,-150", stroke=WOOD, stroke_width=4, stroke_linecap="round"),
              circle(0, -152, 8, fill=WOOD, **THIN), circle(-2, -154, 3, fill=WOOD_LIGHT),
              path("M-4,-132 Q-14,-128 -12,-118", fill="none", stroke=WOOD_DARK, stroke_width=3),
              transform="translate(30 0)")
    body = g(path("M-24,-68 C-28,-40 -30,-16 -30,-2 L30,-2 C30,-16 28,-40 24,-68 Z", fill=robe, **OUT),
             path("M-8,-68 L4,-30 L-2,-2", fill="none", stroke=trim, stroke_width=2.5),
             path("M-30,-6 L30,-6", stroke=robe_dark, stroke_width=3),
             rect(-26, -42, 52, 7, 2, fill=robe_dark, **THIN))
    head = g(circle(0, -104, 36, fill=SKIN, **OUT),
             ellipse(-10, -124, 12, 6, fill=WHITE, opacity="0.3"),
             # Brows, closed smiling eyes, a long beard and moustache.
             path("M-22,-108 Q-14,-114 -6,-108 M6,-108 Q14,-114 22,-108", fill="none", stroke=SMOKE_LIGHT,
                  stroke_width=4, stroke_linecap="round"),
             path("M-18,-100 Q-13,-96 -8,-100 M8,-100 Q13,-96 18,-100", fill="none", stroke=INK, stroke_width=2,
                  stroke_linecap="round"),
             path("M-20,-90 C-24,-70 -12,-40 0,-36 C12,-40 24,-70 20,-90 C10,-84 -10,-84 -20,-90 Z", fill=WHITE,
                  **THIN),
             path("M-14,-90 Q0,-82 14,-90", fill="none", stroke=SMOKE_LIGHT, stroke_width=3),
             ellipse(-28, -96, 5, 8, fill=SKIN_DARK, **THIN), ellipse(28, -96, 5, 8, fill=SKIN_DARK, **THIN))
    if pose == "give":
        scroll = g(rect(-22, -7, 44, 14, 3, fill="#f4e4c1", **THIN), rect(-26, -9, 6, 18, 2, fill=RED, **THIN),
                   rect(20, -9, 6, 18, 2, fill=RED, **THIN), rect(-3, -7, 6, 14, fill=GOLD),
                   transform="translate(40 -56)")
        return g(staff, body, _arm(-20, -64, -50, robe), _arm(18, -64, -80, robe), scroll, head)
    return g(staff, body, _arm(-20, -64, 16, robe), _arm(20, -64, -50, robe), head)


def villager(colour, dark, hair=HAIR_BLACK, wave=False, child=False):
    """A villager in a plain robe; wave raises one hand. A child is drawn smaller by the caller."""
    # A waving arm is raised beside the head, so it is drawn over it.
    arm = _arm(20, -64, -135 if wave else -12, colour)
    return g(path("M-18,-66 C-22,-40 -24,-16 -24,-2 L24,-2 C24,-16 22,-40 18,-66 Z", fill=colour, **OUT),
             rect(-22, -40, 44, 6, 2, fill=dark, **THIN), _arm(-16, -62, 14, colour), *([] if wave else [arm]),
             circle(0, -102, 36, fill=SKIN, **OUT),
             path("M-36,-104 C-36,-140 36,-140 36,-104 C26,-122 -26,-122 -36,-104 Z", fill=hair, **THIN),
             *([circle(0, -140, 10, fill=hair, **THIN)] if not child else []),
             ellipse(-11, -98, 4.5, 6, fill=INK), ellipse(11, -98, 4.5, 6, fill=INK),
             circle(-9, -100, 1.6, fill=WHITE), circle(13, -100, 1.6, fill=WHITE),
             path("M-5,-84 Q0,-79 5,-84", fill="none", stroke=INK, stroke_width=1.8, stroke_linecap="round"),
             *([arm] if wave else []))


def imp(colour, hot):
    """A little fire imp: a flame-shaped body with two eyes and stubby arms, as the battles show."""
    return g(path("M0,-70 C18,-52 26,-40 24,-22 C22,-6 12,0 0,0 C-12,0 -22,-6 -24,-22 C-26,-40 -10,-50 0,-70 Z",
                  fill=colour, **OUT),
             path("M0,-46 C10,-36 14,-26 12,-16 C10,-8 4,-4 0,-4 C-4,-4 -10,-8 -12,-16 C-14,-26 -6,-34 0,-46 Z",
                  fill=hot),
             ellipse(-8, -26, 4, 5.5, fill=INK), ellipse(8, -26, 4, 5.5, fill=INK),
             circle(-7, -28, 1.5, fill=WHITE), circle(9, -28, 1.5, fill=WHITE),
             path("M-24,-22 L-34,-30 M24,-22 L34,-30", stroke=INK, stroke_width=3, stroke_linecap="round"))


def shadow_beast(eye="#ff5a3a"):
    """The threat behind the trees: a great horned shape of smoke with glowing eyes, about 300 px
    wide and 240 tall at scale 1; drawn darker than the night around it."""
    return g(path("M-150,0 C-160,-80 -120,-170 -60,-200 L-80,-260 L-30,-212 C-10,-220 10,-220 30,-212 L80,-260 "
                  "L60,-200 C120,-170 160,-80 150,0 Z", fill="#140c1c"),
             path("M-150,0 C-140,-40 -150,-70 -120,-100 M150,0 C140,-40 150,-70 120,-100", fill="none",
                  stroke="#241630", stroke_width=10, stroke_linecap="round"),
             ellipse(-40, -150, 18, 9, fill=eye), ellipse(40, -150, 18, 9, fill=eye),
             ellipse(-40, -150, 8, 5, fill=GOLD_LIGHT), ellipse(40, -150, 8, 5, fill=GOLD_LIGHT),
             path("M-50,-110 L-34,-96 L-20,-108 L-6,-94 L6,-108 L20,-94 L34,-108 L50,-96", fill="none", stroke=eye,
                  stroke_width=3, stroke_linejoin="round", opacity="0.8"))


def campfire(d, glow_fn):
    """A small fire on a ring of stones, with its glow; glow_fn is fx.glow."""
    return g(glow_fn(d, 0, -20, 120, "#ffb050", 0.55),
             *[ellipse(x, -2, 9, 5, fill="#5a5048", **THIN) for x in (-24, -12, 0, 12, 24)],
             path("M0,-46 C12,-30 16,-18 10,-6 L-10,-6 C-16,-18 -12,-30 0,-46 Z", fill="#ff8a2a", **THIN),
             path("M0,-30 C6,-22 8,-14 4,-6 L-4,-6 C-8,-14 -6,-22 0,-30 Z", fill="#ffe08a"),
             line(-14, -4, 14, -10, stroke=WOOD_DARK, stroke_width=5, stroke_linecap="round"),
             line(-14, -10, 14, -4, stroke=WOOD, stroke_width=5, stroke_linecap="round"))
