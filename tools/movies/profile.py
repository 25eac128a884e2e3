"""Interface symbols of the profile viewer in "ProfilePanel.svg": the panel "ProfilePanel" with its
swiping list of equipment sets and page arrows, and the page "ProfileScroll" (754 x 489) that
shows the character wearing one set: still figure, set counter, name, level, id, stats,
attributes, gear, guardians and skills."""
from movie import field
from svg import text, GOLD, PARCH
from ui import placeholder

import pages
import panel_parts as pp
from panel_parts import ICON, drawn, mock

PAGE = (754, 489)
# Where the page list sits (the list is 766 x 600, its pages 754 x 489): right of the page tabs.
SCROLL = (pages.CONTENT_LEFT + 8, 100)
# The page arrows' size; each lies over one edge of the page, where the page leaves room.
ARROW = (36, 64)
# The still figure's box: a dressed figure at scale 1 stands about 230 tall and 110 wide, the
# tallest hat reaching 255.
FIGURE_BOX = (226, 260)


def profile_scroll(movie):
    """ProfileScroll: one page of the profile, drawn from its own origin."""
    d = movie.draw()
    d.add(pp.stage_floor(d, 6, 6, 236, 262, 262),
          pp.recess(d, 168, 14, 68, 32, 12),
          text(594, 38, "Lv", 16, fill=GOLD, font_weight="bold"),
          text(258, 64, "ID", 15, fill=GOLD, font_weight="bold"),
          pp.night_panel(d, 250, 78, 498, 120, 12),
          pp.divider(262, 117, 474), pp.divider(262, 156, 474),
          pp.recess(d, 250, 206, 498, 60, 10),
          pp.night_panel(d, 6, 272, 362, 118, 12), pp.slot_wells(d, 20, 302, 3, ICON, ICON + 15),
          pp.night_panel(d, 386, 272, 362, 118, 12), pp.slot_wells(d, 400, 302, 3, ICON, ICON + 15),
          pp.night_panel(d, 6, 396, 742, 91, 12), pp.slot_wells(d, 70, 400, 7, ICON, ICON + 15))
    stats = [("titleHP", "HP", "hp", "12480"), ("titleCP", "CP", "cp", "2450"),
             ("titlePower", "Power", "power", "1320"), ("titleAgility", "Agility", "agility", "980"),
             ("titleCritical", "Critical", "critical", "12.5%"), ("titleArmor", "Armor", "armor", "350")]
    fields = []
    for i, (key, label, val, number) in enumerate(stats):
        x = 262 + (i % 2) * 244
        y = 86 + (i // 2) * 39
        fields += [pp.label(key, x, y + 2, 100, label, size=18),
                   pp.value(val, x + 100, y, 124, number, size=22, align="right")]
    children = [
        drawn(movie, d, "deco", 0, 0, *PAGE),
        pp.feet_placeholder("posChar", 124, 262, *FIGURE_BOX),
        field("gearset", 170, 15, 64, 30, "5/5", size=20, colour=pp.VALUE, align="center"),
        field("charname", 256, 8, 330, 38, "Sakuramori Hanae", size=27, colour=pp.TITLE),
        pp.value("level", 618, 14, 126, "120", size=24),
        field("charid", 284, 48, 250, 26, "10000001", size=17, colour=PARCH),
    ] + fields + [
        placeholder("posAttribute", 258, 211, 484, 50),
        pp.label("title1", 20, 275, 200, "Gear", size=17),
        placeholder("posGear", 20, 302, 3 * ICON + 30, ICON),
        pp.label("title3", 400, 275, 200, "Guardians", size=17),
        placeholder("posGuardian", 400, 302, 3 * ICON + 30, ICON),
        pp.label("title2", 10, 428, 60, "Skills", size=17, align="center"),
        placeholder("posSkill", 70, 400, 7 * ICON + 90, ICON),
    ]
    pp.symbol(movie, "ProfileScroll", children)
    mock("ProfileScroll", "posChar", "figure", 10005, 10005, 10005)
    mock("ProfileScroll", "posAttribute", "row", 50, 55, 0, 0, "iconborder+icon_attribute1",
         "iconborder+icon_attribute2", "iconborder+icon_attribute6")
    mock("ProfileScroll", "posGear", "row", 83, 98, 0, 0, "itemicon_weapon_border+weapon5",
         "itemicon_clothing_border+clothing5", "itemicon_hair_border+head5")
    mock("ProfileScroll", "posGuardian", "row", 83, 98, 0, 0, "guardian_border+g4", "guardian_border+g2")
    mock("ProfileScroll", "posSkill", "row", 83, 98, 0, 0, *[f"skillicon_jutsu_border+skillicon{i}" for i in
                                                             (1, 2, 3, 4, 5, 6, 7)])


def profile_panel(movie):
    """ProfilePanel: the page list's place beside the page tabs, the two blinking page arrows over
    the page's edges, the frame."""
    x, y = SCROLL
    w, h = ARROW
    ay = y + 212
    d_left, d_right = movie.draw(), movie.draw()
    d_left.add(pp.chevron(d_left, x - 16, ay, w, h, left=True))
    d_right.add(pp.chevron(d_right, x + PAGE[0] - 20, ay, w, h, left=False))
    children = pages.page_frame(movie, "Profile", [
        placeholder("posScroll", x, y, *PAGE),
        drawn(movie, d_left, "imgarrowleft", x - 16, ay, w, h),
        drawn(movie, d_right, "imgarrowright", x + PAGE[0] - 20, ay, w, h),
    ])
    pp.symbol(movie, "ProfilePanel", children)
    mock("ProfilePanel", "posScroll", "symbol", "ProfileScroll")


def symbols(movie):
    profile_panel(movie)
    profile_scroll(movie)
