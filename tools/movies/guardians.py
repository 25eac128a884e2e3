"""Interface symbols of the guardians in "InventoryPanel.svg": the guardian profile popup
"GuardianDetail" (the guardian page, the guardian screen's gallery, the arena rewards), the
guardian screen "GuardianPanel" and its fusion and evolution details "GuardianFusion" and
"GuardianEvolve".

A guardian's still picture is anchored at its bottom centre, so the posChar placeholder's origin
is where the guardian's feet go and its box lies above that point."""
import icons
from movie import field
from svg import JADE_LIGHT, PARCH
from ui import placeholder

import bag
import pages
import panel_parts as pp
from panel_parts import ICON, VALUE, DESCRIPTION, GOLD_AMOUNT, drawn, mock

# Where GuardianDetail's frame ("panelbg", 932 x 560) goes: over the whole page it opens on.
DETAIL_PANEL = (14, 40)
# The box of the still picture: every guardian's StaticBone picture fits it at scale 1.
CHAR_BOX = (360, 236)

GUARDIAN_EMBLEMS = {
    "fusion": pp.emblem_fusion,
    "evolve": pp.emblem_evolve,
    "gallery": pp.emblem_gallery,
}


def guardian_detail(movie):
    """GuardianDetail: the guardian's picture, gallery number, rarity stars, icon, name, level,
    maximum level and XP to the next level, description, stats, attributes and three skills."""
    px, py = DETAIL_PANEL
    d = movie.draw()
    feet = (230, 364)
    d.add(pp.stage_floor(d, 40, 102, 380, 272, feet[1]),
          pp.icon_well(d, 40, 388, gold=True),
          pp.recess(d, 40, 480, 380, 106, 10),
          pp.night_panel(d, 440, 102, 480, 132, 12),
          pp.divider(448, 168, 464), pp.divider(448, 201, 464),
          pp.night_panel(d, 440, 246, 480, 340, 12),
          *[pp.icon_well(d, 456, 282 + i * 96) for i in range(3)])
    stats = [("titleHP", "HP", "hp", "12480", 456, 108), ("titleCP", "CP", "cp", "2450", 690, 108),
             ("titlePower", "Power", "power", "1320", 456, 141), ("titleAgility", "Agility", "agility", "980", 690, 141),
             ("titleArmor", "Armor", "armor", "350", 456, 174)]
    children = [placeholder("posBackground", px, py, 932, 560),
                drawn(movie, d, "deco", 34, 96, 892, 496),
                pp.title_field(300, 52, 360, "Guardians"),
                pp.label("title3", 54, 110, 120, "Guardians", size=17),
                field("gnumber", 170, 108, 80, 28, "No. 12", size=18, colour=PARCH),
                placeholder("posStar", 256, 110, 160, 28),
                pp.feet_placeholder("posChar", *feet, *CHAR_BOX),
                placeholder("posIcon", 40, 388, ICON, ICON),
                field("gname", 136, 382, 284, 36, "Kitsune Sage", size=26, colour=pp.TITLE),
                pp.value("level", 136, 418, 86, "Lv. 40", size=20),
                pp.label("maxlevel", 226, 420, 194, "Max Lv. 40", size=17),
                pp.value("xp", 136, 446, 284, "Next Lv. in 123456 XP", size=17, colour=JADE_LIGHT),
                field("desc", 48, 486, 364, 94, "The fox spirit grown wise, with\nthree tails of flame.", size=17,
                      colour=DESCRIPTION)]
    for key, text, val, number, x, y in stats:
        children += [pp.label(key, x, y + 2, 96, text, size=17),
                     pp.value(val, x + 96, y, 120, number, size=21, align="right")]
    children += [pp.label("title1", 690, 176, 96, "Gear", size=17),
                 placeholder("posAttribute", 786, 172, 128, 42),
                 pp.label("title2", 456, 252, 200, "Skills", size=19)]
    for i in range(3):
        children.append(field(f"tfSkill{i + 1}", 550, 282 + i * 96, 362, 83,
                              "Strength of a Hundred\nA technique of the strongest foes:\nstrength of a hundred.",
                              size=16, colour=VALUE))
    children += [placeholder("posSkill", 456, 282, ICON, 3 * ICON + 26),
                 pp.close_button(movie, 878, 32)]
    pp.symbol(movie, "GuardianDetail", children)
    mock("GuardianDetail", "posChar", "still", "assets/textures/guardians/g33/StaticBone.png")
    pp.mock_icon("GuardianDetail", "posIcon", "guardian_border+g4")
    mock("GuardianDetail", "posStar", "row", 28, 33, 0, 0, "star", "star", "star", "star")
    mock("GuardianDetail", "posAttribute", "row", 42, 47, 0, 0, "iconborder+icon_attribute1",
         "iconborder+icon_attribute4")
    mock("GuardianDetail", "posSkill", "column", 83, 96, 0, 0, "skillicon_jutsu_border+skillicon3",
         "skillicon_hakuda_border+skillicon7", "skillicon_kado_border+skillicon9")


def guardian_panel(movie):
    """GuardianPanel: the fusion, evolve and gallery tabs, the title and the 760 x 470 list."""
    d = movie.draw()
    d.add(bag.list_recess(d, 100, 126, 760, 470))
    tabs = [("btnActionFusion", "fusion", "Fusion"), ("btnActionEvolve", "evolve", "Evolve"),
            ("btnTabGallery", "gallery", "Gallery")]
    children = bag.panel_frame(movie) + [
        drawn(movie, d, "deco", 90, 116, 780, 490),
        pp.title_field(290, 76, 380, "Guardian Evolution"),
        placeholder("posList", 100, 126, 760, 470),
    ] + [pp.tab(movie, name, bag.tab_x(i), 4, GUARDIAN_EMBLEMS[kind], label=text)
         for i, (name, kind, text) in enumerate(tabs)] \
        + pages.panel_buttons(movie)
    pp.symbol(movie, "GuardianPanel", children)
    mock("GuardianPanel", "posList", "icons", 760, 470, 83, 12, "guardian_border+g1", "guardian_border+g2",
         "guardian_border+g3", "guardian_border+g4", "guardian_border+g5")


def stat_rows(d, rows, x, y, w, step=26, extra=0):
    """Label and value rows on a dark board: (label name, label text, value name, value text,
    value colour); the board (with room for extra rows more) goes into d, the fields are returned."""
    d.add(pp.night_panel(d, x, y - 4, w, (len(rows) + extra) * step + 8, 12))
    out = []
    for i, (key, text, val, number, colour) in enumerate(rows):
        ry = y + i * step
        out += [pp.label(key, x + 12, ry + 1, w * 0.46, text, size=16),
                pp.value(val, x + w * 0.46, ry - 1, w * 0.54 - 14, number, size=19, colour=colour, align="right")]
    return out


def guardian_fusion(movie):
    """GuardianFusion: the guardian fed, its level, HP, CP and power, its XP, the XP to the next
    level and the XP the picked materials give, the fee, five material cells, Add and Fusion."""
    ox, oy = pp.POPUP
    d = movie.draw()
    head = bag.popup_head(movie, d, "title", ox, oy, "Guardian Fusion")
    left = stat_rows(d, [("titleLevel", "Lv.", "level", "40", VALUE), ("titleHP", "HP", "hp", "12480", VALUE),
                         ("titleCP", "CP", "cp", "2450", VALUE), ("titlePower", "Power", "power", "1320", VALUE)],
                     ox + 24, oy + 128, 276)
    right = stat_rows(d, [("titleXP", "XP", "xp", "1234567", VALUE),
                          ("titleXPNext", "To Next Lv.", "xpnext", "1234567", VALUE),
                          ("titleXPGain", "XP Gain", "xpgain", "+150000", JADE_LIGHT)],
                      ox + 316, oy + 128, 276, extra=1)
    # The fee: a coin and the price on the fourth row of the right board.
    d.add(pp.coin(d, ox + 340, oy + 220, 10))
    d.add(pp.slot_wells(d, ox + 34, oy + 240, 5, ICON, ICON + 10))
    children = bag.popup(movie, d, ox, oy, (ox + 20, oy + 10, 576, 320), head + left + right + [
        field("price", ox + 356, oy + 205, 222, 30, "120000", size=19, colour=GOLD_AMOUNT, align="right"),
        placeholder("posMaterial", ox + 34, oy + 240, 5 * ICON + 40, ICON),
        pp.plate(movie, "btnAdd", ox + 120, oy + 330, label="Add"),
        pp.plate(movie, "btnFusion", ox + 346, oy + 330, pp.JADE_FACE, label="Fusion"),
    ])
    pp.symbol(movie, "GuardianFusion", children)
    pp.mock_icon("GuardianFusion", "posIcon", "guardian_border+g1")
    mock("GuardianFusion", "posMaterial", "row", 83, 93, 0, 0, "iconborder+food_totem", "itemicon_tama_border+tama1",
         "itemicon_empty_border", "itemicon_empty_border", "itemicon_empty_border")


def guardian_evolve(movie):
    """GuardianEvolve: the guardian and its successor side by side, their level, HP, CP and power,
    the successor's materials and price, Evolve."""
    ox, oy = pp.POPUP
    d = movie.draw()
    head = bag.popup_head(movie, d, "title", ox, oy, "Guardian Evolution", medallion=False)
    # The two icons with an arrow between them, the table under them.
    d.add(pp.icon_well(d, ox + 66, oy + 128, gold=True), pp.arrow_right(d, ox + 178, oy + 170, 16),
          pp.icon_well(d, ox + 206, oy + 128, gold=True),
          pp.night_panel(d, ox + 24, oy + 218, 272, 108, 12),
          pp.night_panel(d, ox + 304, oy + 124, 288, 202, 12),
          pp.scroll_glyph(d, ox + 328, oy + 146, 10),
          pp.slot_wells(d, ox + 314, oy + 164, 3, ICON, ICON + 10),
          pp.divider(ox + 318, oy + 264, 260),
          pp.coin(d, ox + 332, oy + 294, 12))
    rows = [("titleLevel", "Lv.", "level", "40", "level2", "1"), ("titleHP", "HP", "hp", "12480", "hp2", "9600"),
            ("titleCP", "CP", "cp", "2450", "cp2", "1750"), ("titlePower", "Power", "power", "1320", "power2", "620")]
    table = []
    for i, (key, text, val, number, val2, number2) in enumerate(rows):
        y = oy + 224 + i * 25
        d.add(pp.arrow_right(d, ox + 202, y + 13, 7))
        table += [pp.label(key, ox + 34, y + 1, 70, text, size=16),
                  pp.value(val, ox + 100, y - 1, 90, number, size=19, align="right"),
                  pp.value(val2, ox + 212, y - 1, 78, number2, size=19, colour=JADE_LIGHT, align="right")]
    children = bag.popup(movie, d, ox, oy, (ox + 20, oy + 118, 576, 212), head + [
        placeholder("posIcon", ox + 66, oy + 128, ICON, ICON),
        placeholder("posIcon2", ox + 206, oy + 128, ICON, ICON),
    ] + table + [
        placeholder("posMaterial", ox + 314, oy + 164, 3 * ICON + 20, ICON),
        field("price", ox + 350, oy + 279, 226, 32, "12000", size=22, colour=GOLD_AMOUNT, align="right"),
        pp.plate(movie, "btnEvolve", ox + 233, oy + 332, pp.JADE_FACE, label="Evolve"),
    ])
    pp.symbol(movie, "GuardianEvolve", children)
    pp.mock_icon("GuardianEvolve", "posIcon", "guardian_border+g1")
    pp.mock_icon("GuardianEvolve", "posIcon2", "guardian_border+g4")
    mock("GuardianEvolve", "posMaterial", "row", 83, 93, 0, 0, "iconborder+scroll_flame", "iconborder+scroll_flame")


def symbols(movie):
    guardian_detail(movie)
    guardian_panel(movie)
    guardian_fusion(movie)
    guardian_evolve(movie)
