"""Interface symbols of the treasure shop in "PaymentPanel.svg": the panel "PaymentPanel" (its
one tab, title, list and buttons) and "PaymentItem", the row background every treasure row of
the list shares (the code bakes it once and lays the row's icon, texts and badge over it)."""
from movie import field
from svg import circle, g, rect, GOLD, GOLD_LIGHT, INK, WHITE, WOOD, WOOD_DARK, WOOD_LIGHT
from ui import placeholder

import bag
import pages
import controls
import icons
import panel_parts as pp
from panel_parts import drawn, mock

ROW = (720, 100)
# The price colour the code gives a jade row (0x5BFD5B).
JADE_PRICE = "#5bfd5b"


def payment_item(movie):
    """PaymentItem: one child, the row plate. The code puts the icon at (12, 8), the title at
    (110, 13) 370 wide, the price tag and price on the strip at (110, 53) to 498, the "Draw" label
    in 137 x 38 at (550, 28) and the pal badge at (660, 10)."""
    w, h = ROW
    d = movie.draw()
    wood = d.lin([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    inner = d.lin([(0, "#5a3820"), (1, "#3a2414")])
    d.add(rect(1, 1, w - 2, h - 2, 16, fill=wood, stroke=INK, stroke_width=2),
          rect(5, 5, w - 10, h - 10, 12, fill=inner, stroke=INK, stroke_width=1.5),
          rect(8, 7, w - 16, 16, 8, fill="#ffffff", fill_opacity=0.08),
          rect(9, 9, w - 18, h - 18, 10, fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.6),
          pp.icon_well(d, 12, 8, gold=True),
          pp.recess(d, 104, 50, 400, 38, 12))
    # The "Draw" plate the label goes on, and brass studs at the row's ends.
    sprite = controls.lacquer_button("draw", 151, 54, pp.BRONZE_FACE, "")
    d.defs.extend(sprite.defs)
    d.add(g(sprite.body, transform="translate(543 21)"))
    for x in (522, w - 12):
        d.add(circle(x, h / 2, 3.4, fill=GOLD, stroke=INK, stroke_width=1.2),
              circle(x - 1, h / 2 - 1, 1.1, fill=GOLD_LIGHT))
    # What the code lays over the plate, for the review sheet: the longest title and price, the
    # label, the icon and the badge.
    pp.overlay(field("tfTitle", 110, 15, 370, 37, "Secret Skill & Essence", size=27, colour=WHITE, bold=True))
    pp.overlay(field("tfPriceTag", 110, 55, 300, 31, "Price:", size=20, colour=JADE_PRICE))
    pp.overlay(field("tfPrice", 224, 55, 274, 31, "Summon Ticket x1", size=20, colour=JADE_PRICE, align="right"))
    pp.overlay(field("label", 550, 31, 137, 38, "Draw", size=27, colour=WHITE, align="center"))
    mock("PaymentItem", "-", "row", 83, 0, 12, 8, "iconborder+item_ticket_guardian")
    mock("PaymentItem", "-", "row", 32, 0, 660, 10, "circlebg")
    pp.symbol(movie, "PaymentItem", [drawn(movie, d, "bg", 0, 0, w, h)])


def payment_panel(movie):
    """PaymentPanel: the shop's one tab ("btnTreasure"), title ("txt"), the 760 x 470 list of
    treasure rows, help and close."""
    d = movie.draw()
    d.add(bag.list_recess(d, 100, 126, 760, 470))
    emblem = pp.icon_emblem(icons.icon_treasurebox)
    children = bag.panel_frame(movie) + [
        drawn(movie, d, "deco", 90, 116, 780, 490),
        pp.value("txt", 300, 76, 360, "Treasure", size=30, colour=pp.TITLE, align="center"),
        placeholder("posList", 100, 126, 760, 470),
        pp.tab(movie, "btnTreasure", bag.tab_x(0), 4, emblem, label="Treasure"),
    ] + pages.panel_buttons(movie)
    pp.symbol(movie, "PaymentPanel", children)
    mock("PaymentPanel", "posList", "rows", "PaymentItem", 20, 12, 4)


def symbols(movie):
    payment_panel(movie)
    payment_item(movie)

