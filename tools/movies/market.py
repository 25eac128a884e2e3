"""Interface symbols of the market in "ShopPanel.svg": the panel "MarketPanel" (its shop and sell
tabs, title and the icon grid of today's offers) and the item card "MarketItemDetail" (name,
description, icon, attributes, the price with its currency, and Buy)."""
from movie import field

import bag
import icons
import pages
import panel_parts as pp
from panel_parts import DESCRIPTION, GOLD_AMOUNT, drawn, mock
from ui import placeholder

# The code's scroll container of tiled icons is 740 x 455.
LIST = (110, 130, 740, 455)


def market_panel(movie):
    """MarketPanel: the tabs "btnShop" and "btnSell", the title "title", the icon grid in
    "posList", help and close."""
    x, y, w, h = LIST
    d = movie.draw()
    d.add(bag.list_recess(d, x, y, w, h))
    children = bag.panel_frame(movie) + [
        drawn(movie, d, "deco", x - 10, y - 10, w + 20, h + 20),
        pp.value("title", 300, 76, 360, "Market", size=30, colour=pp.TITLE, align="center"),
        placeholder("posList", x, y, w, h),
        pp.tab(movie, "btnShop", bag.tab_x(0), 4, pp.icon_emblem(icons.icon_treasurebox), label="Shop"),
        pp.tab(movie, "btnSell", bag.tab_x(1), 4, pp.icon_emblem(icons.icon_lucky_gold), label="Sell"),
    ] + pages.panel_buttons(movie)
    pp.symbol(movie, "MarketPanel", children)
    mock("MarketPanel", "posList", "icons", w, h, 83, 12, "iconborder+item_stamina", "iconborder+scroll_flame",
         "itemicon_weapon_border+weapon3", "itemicon_clothing_border+clothing3", "itemicon_back_border+back1",
         "itemicon_tama_border+tama1", "iconborder+food_totem")


def market_item_detail(movie):
    """MarketItemDetail: the popup window with name, description, icon and attributes, then the
    price strip (currency icon and amount) and Buy."""
    ox, oy = pp.POPUP
    d = movie.draw()
    head = bag.popup_head(movie, d, "itemname", ox, oy, "Scroll of Flames")
    d.add(pp.recess(d, ox + 24, oy + 126, 568, 116, 10),
          pp.divider(ox + 24, oy + 262, 568),
          pp.recess(d, ox + 110, oy + 296, 230, 64, 14))
    children = bag.popup(movie, d, ox, oy, (ox + 20, oy + 10, 576, 372), head + [
        placeholder("posAttribute", ox + 300, oy + 13, 230, 50),
        field("description", ox + 34, oy + 132, 548, 104,
              "A scroll that teaches the flame strike;\ntrain it on the skill page.",
              size=17, colour=DESCRIPTION),
        placeholder("posCurrency", ox + 122, oy + 308, 40, 40),
        field("price", ox + 170, oy + 312, 160, 32, "12500", size=22, colour=GOLD_AMOUNT),
        pp.plate(movie, "btnBuy", ox + 380, oy + 300, pp.JADE_FACE, label="Buy"),
    ])
    pp.symbol(movie, "MarketItemDetail", children)
    pp.mock_icon("MarketItemDetail", "posIcon", "iconborder+scroll_flame")
    pp.mock_icon("MarketItemDetail", "posCurrency", "icon_gold", 40)


def symbols(movie):
    market_panel(movie)
    market_item_detail(movie)
