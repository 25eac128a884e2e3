"""Interface symbols of the character's bag pages in "InventoryPanel.svg": the page layout
"InventoryPanel" shared by the item, gear, skill and guardian pages and the picker, the tama
workshop "InventoryPanel.TamaPanel" with its embed detail "InventoryPanel.TamaEmbed", and the
detail popups "TamaDetail", "GearDetail", "SimpleDetailGear" and "SkillDetail".

The bag page's frame and page tabs are pages.page_frame's; the workshop's mode tabs run along
the top over its frame at panel_parts.PANEL; the detail popups are laid out on the stage with
their window ("popupbg") at panel_parts.POPUP, except TamaDetail, which the item page centres
itself (its box starts at 0, 0)."""
import icons
from movie import field
from svg import JADE_LIGHT
from ui import placeholder

import pages
import panel_parts as pp
from panel_parts import ICON, VALUE, DESCRIPTION, GOLD_AMOUNT, drawn, mock

EMBLEMS = {
    "item": pp.icon_emblem(icons.icon_lucky_gold),
    "embed": pp.emblem_embed,
    "merge": pp.emblem_merge,
    "extract": pp.emblem_extract,
}
# The bag page's list, right of the page tabs.
LIST = (pages.CONTENT_LEFT + 4, 106)
# The bag count's plate: between the title (to x 660) and the help button (from x 812).
COUNT_X = 666


def tab_x(i):
    return 24 + i * (pp.TAB_W + 8)


def panel_frame(movie):
    """The children a panel with mode tabs puts first: the frame's place."""
    return [placeholder("posBackground", *pp.PANEL, *pp.PANEL_SIZE)]


def list_recess(d, x, y, w, h):
    """The recess a scrolling list sits in, 8 px around it."""
    return pp.recess(d, x - 8, y - 8, w + 16, h + 16, 14)


# ---------------------------------------------------------------- the bag page

def inventory_panel(movie):
    """InventoryPanel: the bag count, the 760 x 470 icon grid beside the page tabs, the frame.
    The count stands right of the title, clear of the grid's first cells, where lessons point."""
    x, y = LIST
    count_x = COUNT_X
    d = movie.draw()
    d.add(list_recess(d, x, y, 760, 470),
          pp.recess(d, count_x - 2, 54, 136, 38, 12), EMBLEMS["item"](d, count_x + 18, 73))
    children = pages.page_frame(movie, "My Guardians", [
        drawn(movie, d, "deco", x - 10, 52, 780, 534),
        pp.value("txtTotal", count_x + 36, 57, 94, "120/125", size=22, align="right"),
        placeholder("posList", x, y, 760, 470),
    ])
    pp.symbol(movie, "InventoryPanel", children)
    mock("InventoryPanel", "posList", "icons", 760, 470, 83, 12, "itemicon_weapon_border+weapon1",
         "itemicon_clothing_border+clothing2", "itemicon_hair_border+head3", "itemicon_tama_border+tama1",
         "guardian_border+g2", "iconborder+scroll_flame", "iconborder+item_stamina", "iconborder+food_totem",
         *["itemicon_empty_border"] * 24, "itemicon_add_border")


# ---------------------------------------------------------------- the tama workshop

def tama_panel(movie):
    """InventoryPanel.TamaPanel: the workshop's three mode tabs, title and 740 x 455 list."""
    d = movie.draw()
    d.add(list_recess(d, 110, 130, 740, 455))
    modes = [("btnEmbedTama", "embed", "Embed"), ("btnMerge", "merge", "Upgrade"), ("btnExtract", "extract", "Extract")]
    children = panel_frame(movie) + [
        drawn(movie, d, "deco", 100, 120, 760, 475),
        pp.title_field(300, 76, 360, "Tama"),
        placeholder("posList", 110, 130, 740, 455),
    ] + [pp.tab(movie, name, tab_x(i), 4, EMBLEMS[kind], label=text) for i, (name, kind, text) in enumerate(modes)] \
        + pages.panel_buttons(movie)
    pp.symbol(movie, "InventoryPanel.TamaPanel", children)
    mock("InventoryPanel.TamaPanel", "posList", "icons", 740, 455, 83, 12, "itemicon_weapon_border+weapon5",
         "itemicon_clothing_border+clothing1", "itemicon_hair_border+head1", "itemicon_weapon_border+weapon2")


# ---------------------------------------------------------------- popup windows

def popup_head(movie, d, name_field, ox, oy, sample, medallion=True):
    """What the popup details share, in stage coordinates for a window at (ox, oy): the icon
    medallion over the left end of the ribbon, the name on the ribbon, the close button at the
    window's top right. Draws into d; returns the fields and places."""
    children = []
    if medallion:
        d.add(pp.icon_well(d, ox + 28, oy + 18, gold=True))
        children.append(placeholder("posIcon", ox + 28, oy + 18, ICON, ICON))
    left = ox + (120 if medallion else 64)
    children.append(field(name_field, left, oy + 73, ox + 552 - left, 40, sample, size=26,
                          colour=pp.TITLE if name_field == "title" else VALUE, align="center"))
    return children


def popup(movie, d, ox, oy, deco_box, body):
    """A detail popup's children for a window at (ox, oy): the window's place, the drawing d (its
    box deco_box) as the image "deco", the body, and the close button at the window's top right."""
    return ([placeholder("posBackground", ox, oy, *pp.POPUP_SIZE), drawn(movie, d, "deco", *deco_box)] + body +
            [pp.close_button(movie, ox + 548, oy + 8)])


def tama_embed(movie):
    """InventoryPanel.TamaEmbed: a gear's sockets, each with an embed button the code adds, and
    under them one line per socketed tama saying what it does."""
    ox, oy = pp.POPUP
    d = movie.draw()
    head = popup_head(movie, d, "itemname", ox, oy, "Drying Pole Nodachi")
    # The sockets: five 83 wide icons centred in 100.8 wide slots 110.8 apart, their buttons below,
    # then two lines of the socketed tama's descriptions (more shrink to fit).
    sx, sy = ox + 36, oy + 198
    d.add(pp.recess(d, ox + 24, oy + 126, 568, 56, 10),
          pp.night_panel(d, ox + 24, oy + 188, 568, 184))
    for i in range(5):
        x = sx + 110.8 * i + 8.9
        d.add(pp.icon_well(d, x, sy))
    children = popup(movie, d, ox, oy, (ox + 20, oy + 10, 576, 366), head + [
        field("description", ox + 34, oy + 130, 548, 48, "A long field sword that few can swing;\nits reach is its strength.",
              size=17, colour=DESCRIPTION),
        placeholder("posTama", sx, sy, 554, 124),
        field("tamadesc", ox + 34, oy + 330, 548, 42, "Raises power while socketed.\nRaises armor while socketed.",
              size=17, colour=DESCRIPTION),
    ])
    pp.mock_icon("InventoryPanel.TamaEmbed", "posIcon", "itemicon_weapon_border+weapon5")
    mock("InventoryPanel.TamaEmbed", "posTama", "row", 83, 110.8, 8.9, 0, "itemicon_tama_border+tama1",
         "itemicon_empty_border", "itemicon_empty_border", "itemicon_disable_border", "itemicon_disable_border")
    mock("InventoryPanel.TamaEmbed", "posTama", "plates", 120, 45, *[v for i in range(3) for v in (110.8 * i - 9.6, 88)])
    for i in range(3):
        pp.button_label(sx + 110.8 * i - 9.6, sy + 88, 120, 45, "Embed", size=16)
    pp.symbol(movie, "InventoryPanel.TamaEmbed", children)


def tama_detail(movie):
    """TamaDetail: a tama, item, scroll or guardian food with its sale value, in a 464 x 260 box
    ("confirm_box") that the item page centres on the stage."""
    d = movie.draw()
    d.add(pp.icon_well(d, 28, 30, gold=True),
          pp.recess(d, 124, 144, 190, 36, 12), pp.coin(d, 144, 161, 11))
    children = [
        placeholder("posBackground", 0, 0, 464, 260),
        drawn(movie, d, "deco", 0, 0, 464, 260),
        placeholder("posIcon", 28, 30, ICON, ICON),
        field("itemname", 126, 20, 270, 36, "Greater Tama of Might", size=24, colour=pp.TITLE),
        field("description", 126, 58, 316, 80, "A gift from a friend; draws from\nthe friendship treasure.",
              size=17, colour=DESCRIPTION),
        field("price", 162, 147, 146, 30, "12500", size=20, colour=GOLD_AMOUNT),
        pp.plate(movie, "btnTrade", 66, 186, pp.RED_FACE),
        pp.plate(movie, "btnAction", 248, 186, pp.JADE_FACE, label="Embed"),
        pp.close_button(movie, 398, 6),
    ]
    pp.symbol(movie, "TamaDetail", children)
    pp.mock_icon("TamaDetail", "posIcon", "itemicon_tama_border+tama5")


# ---------------------------------------------------------------- gear

def gear_sockets(d, x, y):
    """Five 60 x 60 socket wells 70 apart, and the socket mark before them."""
    return [pp.socket_glyph(d, x - 22, y + 30, 9), pp.slot_wells(d, x, y, 5, 60, 70)]


def gear_detail(movie):
    """GearDetail: name, description, sale price, icon and attributes, the tama sockets with the
    socketed tama's descriptions, the upgrade's materials, target and price, Equip and Upgrade."""
    ox, oy = pp.POPUP
    d = movie.draw()
    head = popup_head(movie, d, "itemname", ox, oy, "Drying Pole Nodachi")
    d.add(pp.coin(d, ox + 136, oy + 40, 11),
          *gear_sockets(d, ox + 64, oy + 172),
          pp.recess(d, ox + 410, oy + 166, 182, 70, 10),
          pp.divider(ox + 24, oy + 243, 568),
          pp.scroll_glyph(d, ox + 42, oy + 280, 10),
          pp.slot_wells(d, ox + 64, oy + 250, 5, 60, 70),
          pp.arrow_right(d, ox + 426, oy + 280, 13),
          pp.icon_well(d, ox + 446, oy + 238),
          pp.coin(d, ox + 560, oy + 262, 10))
    children = popup(movie, d, ox, oy, (ox + 20, oy + 10, 576, 316), head + [
        field("price", ox + 152, oy + 25, 120, 30, "12500", size=20, colour=GOLD_AMOUNT),
        placeholder("posAttribute", ox + 300, oy + 13, 230, 50),
        field("description", ox + 28, oy + 122, 560, 44, "A long field sword that few can swing.", size=16,
              colour=DESCRIPTION),
        placeholder("posTama", ox + 64, oy + 172, 340, 60),
        field("tamadesc", ox + 416, oy + 170, 172, 62, "Raises power while\nsocketed.\nRaises armor while\nsocketed.",
              size=13, colour=DESCRIPTION),
        placeholder("posMaterial", ox + 64, oy + 250, 340, 60),
        placeholder("posUpgrade", ox + 446, oy + 238, ICON, ICON),
        field("upgradePrice", ox + 532, oy + 276, 60, 28, "12000", size=17, colour=GOLD_AMOUNT, align="center"),
        pp.plate(movie, "btnEquip", ox + 120, oy + 328, pp.JADE_FACE, label="Equip"),
        pp.plate(movie, "btnUpgrade", ox + 346, oy + 328, label="Upgrade"),
    ])
    pp.symbol(movie, "GearDetail", children)
    pp.mock_icon("GearDetail", "posIcon", "itemicon_weapon_border+weapon12")
    mock("GearDetail", "posAttribute", "row", 50, 55, 0, 0, "iconborder+icon_attribute1", "iconborder+icon_attribute3")
    mock("GearDetail", "posTama", "row", 60, 70, 0, 0, "itemicon_tama_border+tama1", "itemicon_tama_border+tama2",
         "itemicon_empty_border", "itemicon_disable_border", "itemicon_disable_border")
    mock("GearDetail", "posMaterial", "row", 60, 70, 0, 0, "iconborder+scroll_flame", "iconborder+scroll_flame",
         "itemicon_disable_border", "itemicon_disable_border", "itemicon_disable_border")
    pp.mock_icon("GearDetail", "posUpgrade", "itemicon_weapon_border+weapon10")


def simple_detail_gear(movie):
    """SimpleDetailGear: name, description, icon and sockets, and a price with its currency and
    one action (the tama workshop's extract)."""
    ox, oy = pp.POPUP
    d = movie.draw()
    head = popup_head(movie, d, "itemname", ox, oy, "Lacquered Clan Armor")
    d.add(*gear_sockets(d, ox + 64, oy + 190),
          pp.recess(d, ox + 410, oy + 184, 182, 76, 10),
          pp.divider(ox + 24, oy + 290, 568),
          pp.recess(d, ox + 110, oy + 314, 230, 64, 14))
    children = popup(movie, d, ox, oy, (ox + 20, oy + 10, 576, 372), head + [
        field("description", ox + 28, oy + 126, 560, 50,
              "Red-lacquered plates laced with gold cord,\nworn by the clan's front rank.",
              size=17, colour=DESCRIPTION),
        placeholder("posTama", ox + 64, oy + 190, 340, 60),
        field("tamadesc", ox + 416, oy + 188, 172, 68, "Raises the health\nmaximum while\nsocketed.",
              size=14, colour=DESCRIPTION),
        placeholder("posCurrency", ox + 118, oy + 318, 56, 56),
        field("price", ox + 178, oy + 330, 156, 32, "12500", size=22, colour=GOLD_AMOUNT),
        pp.plate(movie, "btnTrade", ox + 380, oy + 318, pp.RED_FACE, label="Extract"),
    ])
    pp.symbol(movie, "SimpleDetailGear", children)
    pp.mock_icon("SimpleDetailGear", "posIcon", "itemicon_clothing_border+clothing5")
    mock("SimpleDetailGear", "posTama", "row", 60, 70, 0, 0, "itemicon_tama_border+tama3", "itemicon_empty_border",
         "itemicon_disable_border", "itemicon_disable_border", "itemicon_disable_border")
    pp.mock_icon("SimpleDetailGear", "posCurrency", "icon_gold", 56)


# ---------------------------------------------------------------- skills

# The skill detail's window sits lower than the others: the code adds its three buttons at stage
# y 480 (btnUpgrade at x 380, btnTrain at 430, btnEquip at 550), so the window reaches down to
# enclose them.
SKILL_POPUP = (172, 150)


def skill_detail(movie):
    """SkillDetail: name, icon, power, CP cost, cooldown and distance with their raises, the
    description, the materials and the price of learning or raising the skill."""
    ox, oy = SKILL_POPUP
    d = movie.draw()
    head = popup_head(movie, d, "skillname", ox, oy, "Strength of a Hundred")
    rows = [("Power", "power", "1234"), ("CP Cost", "cp", "30"), ("Cooldown", "cooldown", "6"),
            ("Distance", "distance", "5")]
    titles = {"power": "titlePower", "cp": "titleCP", "cooldown": "titleCooldown", "distance": "titleDistance"}
    d.add(pp.night_panel(d, ox + 24, oy + 122, 288, 114, 12),
          pp.recess(d, ox + 322, oy + 122, 270, 114, 10),
          pp.slot_wells(d, ox + 30, oy + 242, 5, ICON, ICON + 10),
          pp.recess(d, ox + 30, oy + 334, 170, 48, 14))
    stats = []
    for i, (text, key, number) in enumerate(rows):
        y = oy + 128 + i * 26
        stats += [pp.label(titles[key], ox + 36, y + 1, 118, text, size=16),
                  pp.value(key, ox + 154, y - 1, 84, number, size=19, align="right"),
                  pp.value(key + "inc", ox + 244, y + 1, 62, "+12", size=16, colour=JADE_LIGHT)]
    children = popup(movie, d, ox, oy, (ox + 20, oy + 10, 576, 376), head + stats + [
        field("description", ox + 330, oy + 126, 254, 106,
              "A ring of warm flame that\nheals Uchika's friends\neach turn.", size=16, colour=DESCRIPTION),
        placeholder("posMaterial", ox + 30, oy + 242, 5 * ICON + 40, ICON),
        placeholder("posCurrency", ox + 30, oy + 330, 56, 56),
        field("price", ox + 88, oy + 342, 108, 32, "12500", size=22, colour=GOLD_AMOUNT),
    ])
    pp.mock_icon("SkillDetail", "posIcon", "skillicon_jutsu_border+skillicon12")
    mock("SkillDetail", "posMaterial", "row", 83, 93, 0, 0, "iconborder+scroll_flame", "iconborder+scroll_wind",
         "iconborder+scroll_wind")
    pp.mock_icon("SkillDetail", "posCurrency", "icon_gold", 56)
    # The three buttons the code adds on the stage.
    mock("SkillDetail", "posBackground", "plates", 150, 56, 380 - ox, 480 - oy, 550 - ox, 480 - oy)
    pp.button_label(380, 480, 150, 56, "Upgrade")
    pp.button_label(550, 480, 150, 56, "Equip")
    pp.symbol(movie, "SkillDetail", children)


def symbols(movie):
    inventory_panel(movie)
    tama_panel(movie)
    tama_embed(movie)
    tama_detail(movie)
    gear_detail(movie)
    simple_detail_gear(movie)
    skill_detail(movie)

