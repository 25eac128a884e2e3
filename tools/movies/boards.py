"""The quest board and the friend list: their panel symbols ("QuestPanel", "FriendListPanel") and
their list rows ("QuestItem" for a quest category, "QuestItemList" for one quest, and the plate
"FriendListItem" under a friend row's code-made texts), and the task panel ("TaskPanel") with the
plate of its rows ("TaskItem").

A row is a carved wooden plate with a dark recess for its icon on the left; texts sit on the
dark interior so white, gold and cyan read on it. The code fills every text; the drawn words are
only the longest English text the field must hold, for the contact sheets."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from svg import circle, g, path, poly, rect, text, INK, GOLD, GOLD_DARK, JADE, JADE_DARK, JADE_LIGHT, NIGHT, \
    NIGHT_DARK, PARCH, WOOD, WOOD_DARK, WOOD_LIGHT  # noqa: E402

import controls  # noqa: E402
from movie import field, shape  # noqa: E402
from pages import panel_buttons  # noqa: E402
from ui import lacquer, placeholder  # noqa: E402

# The scrolling list every board shows, centred on the stage under the title.
LIST_X, LIST_Y, LIST_W, LIST_H = 100, 116, 760, 470
# Category and quest rows, and friend rows.
CAT_W, CAT_H = 723, 135
QUEST_W, QUEST_H = 723, 253
FRIEND_W, FRIEND_H = 724, 101
ICON = 83


def plate(d, w, h, accent=GOLD):
    """A row's plate: a wooden rim, a dark interior with a thin gold line, a recess for the icon."""
    wood = d.lin([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    inner = d.lin([(0, "#3a281c"), (1, "#1f140c")])
    return g(rect(1, 3, w - 2, h - 4, 14, fill="#2a170b", stroke=INK, stroke_width=2),
             rect(1, 1, w - 2, h - 4, 14, fill=wood, stroke=INK, stroke_width=2),
             rect(7, 7, w - 14, h - 16, 10, fill=inner, stroke=INK, stroke_width=1.5),
             rect(10, 10, w - 20, h - 22, 8, fill="none", stroke=accent, stroke_width=1, stroke_opacity=0.5))


def icon_recess(x, y, size=ICON + 6):
    return g(rect(x, y, size, size, 10, fill="#000000", fill_opacity=0.35, stroke=GOLD_DARK, stroke_width=1.5),
             rect(x + 2, y + 2, size - 4, size - 4, 8, fill="none", stroke=GOLD, stroke_width=1, stroke_opacity=0.4))


def ribbon_badge(movie, name, x, y, label, light, mid, dark):
    """A small lacquered tag ("NEW", "CLEAR") pinned to a row's corner."""
    d = movie.draw()
    fill = d.lin([(0, light), (0.5, mid), (1, dark)])
    w, h = 92, 30
    d.add(poly([(0, 0), (w, 0), (w - 8, h / 2), (w, h), (0, h), (6, h / 2)], fill=fill, stroke=INK, stroke_width=2,
               stroke_linejoin="round"),
          text(w / 2, 21, label, 16, fill="#ffffff", font_weight="bold", text_anchor="middle", stroke=INK,
               stroke_width=3, paint_order="stroke"))
    return shape(movie.take(d), name=name, x=x, y=y)


def panel_frame(movie, title, title_x=260):
    """What both boards start with: the background's place, the title, help and close, the list."""
    return [
        placeholder("posBackground", 14, 40, 932, 560),
        field("txt", title_x, 54, 440, 40, title, size=30, colour="#ffe9a0", align="center", bold=True),
    ] + panel_buttons(movie)


def list_well(movie):
    """The recess the list scrolls in, drawn under posList."""
    d = movie.draw()
    fill = d.lin([(0, NIGHT_DARK), (1, NIGHT)])
    d.add(rect(0, 0, LIST_W + 16, LIST_H + 12, 14, fill=fill, fill_opacity=0.75, stroke=INK, stroke_width=2),
          rect(3, 3, LIST_W + 10, LIST_H + 6, 12, fill="none", stroke=GOLD, stroke_width=1, stroke_opacity=0.35))
    return shape(movie.take(d), name="listWell", x=LIST_X - 8, y=LIST_Y - 6)


def quest_panel(movie):
    """QuestPanel: title, the two tabs (normal, special) at the top left, the list's place."""
    # The title clears the tabs: centred over the space right of them.
    children = panel_frame(movie, "Quests & Tasks", title_x=366)
    children += [
        lacquer(movie, "btnNormal", 40, 48, controls.BRONZE_FACE),
        lacquer(movie, "btnSpecial", 196, 48, controls.RED_FACE),
        list_well(movie),
        placeholder("posList", LIST_X, LIST_Y, LIST_W, LIST_H),
    ]
    movie.symbol("QuestPanel", children)


def quest_item(movie):
    """QuestItem: one category of the board: icon, category name, a line of description, its
    state ("Open" or "Coming soon") and the time left in its window, a NEW or CLEAR tag."""
    d = movie.draw()
    d.add(plate(d, CAT_W, CAT_H), icon_recess(20, 22),
          # A thin divider between the words and the state column.
          path(f"M548,22 L548,{CAT_H - 28}", stroke=GOLD, stroke_width=1, stroke_opacity=0.35))
    children = [
        shape(movie.take(d), name="bg", x=0, y=0),
        placeholder("posIcon", 23, 25, ICON, ICON),
        field("title", 126, 16, 410, 34, "Village Outskirts", size=26, colour="#ffe9a0", bold=True),
        field("desc", 126, 54, 410, 66, "Chase the bandits off the old bridge before nightfall.", size=18,
              colour="#00ffff"),
        field("status", 560, 20, 146, 30, "Coming soon", size=20, colour="#00ff00", align="center", bold=True),
        field("time", 560, 56, 146, 30, "Ends in 23 h", size=18, colour=PARCH, align="center"),
        ribbon_badge(movie, "iconNew", 588, 92, "NEW", "#ffe27a", "#e8a321", "#a8600f"),
        ribbon_badge(movie, "iconClear", 588, 92, "CLEAR", JADE_LIGHT, JADE, JADE_DARK),
    ]
    movie.symbol("QuestItem", children)


def quest_item_list(movie):
    """QuestItemList: one quest: icon, name, stars, XP, stamina cost, tries left, the window's
    time, the possible rewards in a row of icons, a NEW or CLEAR tag."""
    d = movie.draw()
    d.add(plate(d, QUEST_W, QUEST_H), icon_recess(20, 22),
          # The stat lines' recess and the rewards' shelf.
          rect(124, 56, 576, 64, 8, fill="#000000", fill_opacity=0.22),
          rect(20, 132, 683, 104, 10, fill="#000000", fill_opacity=0.28, stroke=GOLD_DARK, stroke_width=1,
               stroke_opacity=0.6))
    children = [
        shape(movie.take(d), name="bg", x=0, y=0),
        placeholder("posIcon", 23, 25, ICON, ICON),
        field("title", 126, 14, 420, 36, "Bandits at the Bridge", size=26, colour="#ffe9a0", bold=True),
        field("time", 550, 18, 150, 28, "Ends in 2 h", size=18, colour=PARCH, align="right"),
        field("difficulty", 134, 60, 130, 26, "Difficulty", size=18, colour=GOLD, align="left", bold=True),
        placeholder("posDifficulty", 268, 59, 170, 28),
        field("titleXP", 134, 90, 130, 26, "XP", size=18, colour=GOLD, align="left", bold=True),
        field("xp", 268, 90, 150, 26, "120", size=20, colour="#00ff00", align="left", bold=True),
        field("stamina", 450, 60, 240, 26, "Stamina: 12", size=20, colour="#45ee0d", align="right", bold=True),
        field("attempt", 450, 90, 240, 26, "Tries: 5/5", size=20, colour="#9ddbea", align="right", bold=True),
        field("treasure", 30, 138, 160, 26, "Rewards", size=18, colour=GOLD, align="left", bold=True),
        placeholder("posTreasure", 132, 142, 560, ICON),
        ribbon_badge(movie, "iconNew", 16, 104, "NEW", "#ffe27a", "#e8a321", "#a8600f"),
        ribbon_badge(movie, "iconClear", 16, 104, "CLEAR", JADE_LIGHT, JADE, JADE_DARK),
    ]
    movie.symbol("QuestItemList", children)


def friend_list_panel(movie):
    """FriendListPanel: title, the list's place; the rows and the menu are code-made."""
    children = panel_frame(movie, "Friends")
    children += [list_well(movie), placeholder("posList", LIST_X, LIST_Y, LIST_W, LIST_H)]
    movie.symbol("FriendListPanel", children)


def friend_list_item(movie):
    """FriendListItem: the plate under a friend or action row: the icon's recess on the left, and
    on the right the pal-points tag ("imgPal"), a shape of its own that the row shows only while it
    has a figure to put in it."""
    d = movie.draw()
    d.add(plate(d, FRIEND_W, FRIEND_H), icon_recess(10, 6, 89))
    bg = shape(movie.take(d), name="bg", x=0, y=0)
    d.add(rect(560, 30, 150, 40, 18, fill="#000000", fill_opacity=0.25, stroke=GOLD_DARK, stroke_width=1,
               stroke_opacity=0.5),
          circle(548, FRIEND_H / 2 - 1, 3, fill=GOLD, stroke=INK, stroke_width=1))
    movie.symbol("FriendListItem", [bg, shape(movie.take(d), name="imgPal", x=0, y=0)])


TASK_W, TASK_H = 723, 100


def task_panel(movie):
    """TaskPanel: the tasks' title, help and close, the list's place; the rows are code-made."""
    children = panel_frame(movie, "Quests & Tasks")
    children += [list_well(movie), placeholder("posList", LIST_X, LIST_Y, LIST_W, LIST_H)]
    movie.symbol("TaskPanel", children)


def task_item(movie):
    """TaskItem: the plate under a task row ("imgbg"): the goal's line along the top, a groove
    for the progress bar under it, a recess on the right for the reward's icon. The code writes
    the goal, the count and the Claim button over it."""
    d = movie.draw()
    d.add(plate(d, TASK_W, TASK_H), icon_recess(TASK_W - 106, 6, 89),
          # The bar's groove (the bar is 300 wide, centred on x 175, from y 58).
          rect(20, 54, 310, 38, 10, fill="#000000", fill_opacity=0.35, stroke=GOLD_DARK, stroke_width=1,
               stroke_opacity=0.6),
          path(f"M15,50 L{TASK_W - 120},50", stroke=GOLD, stroke_width=1, stroke_opacity=0.3))
    movie.symbol("TaskItem", [shape(movie.take(d), name="imgbg", x=0, y=0)])


def quest_movie(movie):
    quest_panel(movie)
    quest_item(movie)
    quest_item_list(movie)
    task_panel(movie)
    task_item(movie)


def friend_movie(movie):
    friend_list_panel(movie)
    friend_list_item(movie)
