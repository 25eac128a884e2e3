"""The character pages' common part: the frame every page symbol starts with (the place of the panel
background, the title, the help and close buttons) and the tab column of the five pages (profile,
skills, gear, items, guardians) down the left side, drawn once and shared by the "InventoryPanel"
and "ProfilePanel" symbols (bag.py and profile.py draw what each page shows beside the column).

A tab is a wooden plate with the page's emblem in a round recess at the top; the code writes the
page's name into the bottom 40 points (a label box from 43 above the bottom edge, bottom-aligned),
so the plate leaves that strip plain."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from svg import circle, clip, fmt, g, path, poly, rect, INK, GOLD, GOLD_LIGHT, INDIGO_DARK, NIGHT, NIGHT_DARK, \
    RED, RED_DARK, SILVER_DARK, WOOD, WOOD_DARK, WOOD_LIGHT  # noqa: E402

import icons  # noqa: E402
import item_icons  # noqa: E402
import skill_icons  # noqa: E402
from movie import shape  # noqa: E402
from ui import placeholder  # noqa: E402

import panel_parts as pp  # noqa: E402

TAB_W, TAB_H = 124, 88
TAB_X, TAB_Y, TAB_STEP = 32, 104, 98
LABEL_RISE = 43
EMBLEM_R = 21


def emblem_profile(d):
    return icons.ninja_head(d, 32, 34, 21, RED)


def emblem_skill(d):
    _, light, mid, dark = skill_icons.KIND[1]
    return g(icons.round_badge(d, 32, 32, 25, light, mid, dark), skill_icons.shuriken(GOLD_LIGHT))


def emblem_gear(d):
    """The gear icon's vest and short sword, the sword's corners turned here rather than by a
    transform: the picture's measured box then fits what is drawn."""
    out = dict(stroke=INK, stroke_width=2.5, stroke_linejoin="round")
    vest = d.lin([(0, "#5f77bf"), (1, INDIGO_DARK)])
    blade = d.lin([(0, "#ffffff"), (1, SILVER_DARK)], x1=0, y1=0, x2=1, y2=0)
    a = math.radians(38)

    def turned(points):
        return [(36 + x * math.cos(a) - y * math.sin(a), 34 + x * math.sin(a) + y * math.cos(a))
                for x, y in points]

    def box(x, y, w, h):
        return turned([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])

    return g(path("M20,12 L27,9 Q32,17 37,9 L44,12 L53,20 L48,30 L47,54 Q32,59 17,54 L16,30 L11,20 Z", fill=vest,
                  **out),
             path("M27,9 Q32,17 37,9 L35,26 L29,26 Z", fill="#f6dfc0", stroke=INK, stroke_width=2,
                  stroke_linejoin="round"),
             path("M21,34 H43 M21,42 H43", fill="none", stroke=RED, stroke_width=2.5, stroke_linecap="round"),
             poly(turned([(-3, -30), (0, -35), (3, -30), (3, 6), (-3, 6)]), fill=blade, **out),
             poly(box(-7, 5, 14, 5), fill=GOLD, stroke=INK, stroke_width=2, stroke_linejoin="round"),
             poly(box(-2.8, 10, 5.6, 15), fill=RED_DARK, stroke=INK, stroke_width=2, stroke_linejoin="round"))


def emblem_sprite(sprite):
    """An emblem drawn from a 64 x 64 icon of the common set: its markup, its definitions."""
    return sprite.body, sprite.defs


def emblem_item(d):
    return item_icons.bag(d, 1)


# Button name, emblem (a drawing on a 64 x 64 canvas), in the order the tab column shows them.
TABS = [
    ("btnProfile", emblem_profile),
    ("btnSkill", emblem_skill),
    ("btnGear", emblem_gear),
    ("btnItem", emblem_item),
    ("btnGuardian", lambda d: emblem_sprite(icons.icon_guardian())),
]
# The longest English label of each tab, for the review sheets (the code sets them).
LABELS = {"btnProfile": "Profile", "btnSkill": "Skills", "btnGear": "Gear", "btnItem": "Items",
          "btnGuardian": "Guardians"}
# Where a page's own content may go: right of the tab column, under the title.
CONTENT_LEFT = TAB_X + TAB_W + 10


def page_tab(movie, name, x, y, emblem):
    """One tab: the plate, the emblem's recess and the emblem, a plain strip for the label."""
    d = movie.draw()
    wood = d.lin([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    d.add(rect(1, 3, TAB_W - 2, TAB_H - 4, 12, fill="#2a170b", stroke=INK, stroke_width=2),
          rect(1, 1, TAB_W - 2, TAB_H - 4, 12, fill=wood, stroke=INK, stroke_width=2),
          rect(5, 5, TAB_W - 10, TAB_H - 12, 9, fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.6))
    # The label's strip: a faint recess the white label reads on.
    strip_top = TAB_H - LABEL_RISE + 3
    d.add(rect(9, strip_top, TAB_W - 18, TAB_H - strip_top - 8, 7, fill="#000000", fill_opacity=0.28))
    cx, cy = TAB_W / 2, 4 + EMBLEM_R
    recess = d.lin([(0, NIGHT_DARK), (1, NIGHT)])
    d.add(circle(cx, cy, EMBLEM_R + 2, fill=recess, stroke=INK, stroke_width=1.5),
          circle(cx, cy, EMBLEM_R, fill="none", stroke=GOLD, stroke_width=1, stroke_opacity=0.55))
    drawn = emblem(d)
    if isinstance(drawn, tuple):
        drawn, defs = drawn
        movie.defs.extend(defs)
    # The emblem a little larger than its recess, so it stands out of it, but never past the plate:
    # a disc just wider than the recess holds it.
    scale = 2 * (EMBLEM_R + 4) / 64
    holder, clip_ref = clip(circle(cx, cy, EMBLEM_R + 3))
    movie.defs.append(holder)
    d.add(g(g(drawn, transform=f"translate({fmt(cx - 32 * scale)} {fmt(cy - 32 * scale)}) scale({fmt(scale)})"),
            clip_path=clip_ref))
    # Brass rivets at the plate's upper corners.
    for rx in (11, TAB_W - 11):
        d.add(circle(rx, 11, 2.4, fill=GOLD, stroke=INK, stroke_width=1))
    return shape(movie.take(d), name=name, x=x, y=y)


def tab_column(movie):
    """The five tabs, one under another down the page's left side."""
    return [page_tab(movie, name, TAB_X, TAB_Y + i * TAB_STEP, emblem) for i, (name, emblem) in enumerate(TABS)]


def panel_buttons(movie):
    """Help and close at the top right, over the frame's corner: every panel's."""
    return [pp.help_button(movie, 812, 8), pp.close_button(movie, 880, 6)]


def page_frame(movie, title, content):
    """A character page's children: the background's place, the page's own content, then the
    title, help and close and the tab column on top (the content's images never cover them).
    The review sheet gets the tabs' labels the code writes."""
    for i, (name, _) in enumerate(TABS):
        pp.nav_label(TAB_X, TAB_Y + i * TAB_STEP, TAB_W, TAB_H, LABELS[name])
    return ([placeholder("posBackground", *pp.FRAME, *pp.PANEL_SIZE)] + content +
            [pp.title_field(300, 52, 360, title)] + panel_buttons(movie) + tab_column(movie))
