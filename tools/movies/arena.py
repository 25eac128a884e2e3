"""Interface symbols of the arena, written into "QuestPanel.svg" after the quest board: the home tab
"Panel.ArenaPanel" (the player's card and the ally's card), the challenge list
"Panel.ArenaChallenge" with its row "ArenaChallengeItem", the preparation "Panel.ArenaPreparation"
with its set page "BattlePrepareScroll", the reward exchange "Panel.ArenaReward" and the
leaderboard "Panel.LeaderboardPanel" with its row "Panel.LeaderboardItem".

Home, challenge list and exchange share a row of four wooden tabs over a frame at
panel_parts.PANEL; the code writes the tabs' labels. Every text is the code's; the drawn words
are only the longest English text a field must hold, for the review sheets."""
import icons
from movie import field, shape
from svg import circle, g, path, poly, rect, star_points, text, INK, GOLD, GOLD_DARK, GOLD_LIGHT, JADE_LIGHT, \
    PARCH, RED, SILVER, SILVER_DARK, WHITE

import bag
import boards
import pages
import panel_parts as pp
from panel_parts import ICON, drawn, mock, mock_icon
from ui import placeholder

ROW_W, ROW_H = 723, 137
LEVEL_GREEN = "#00ff00"
NAME_GOLD = "#ffe9a0"

# The arena's four tabs, in the order every arena panel shows them.
TABS = [("btnTagArena", pp.icon_emblem(icons.icon_challenge), "Arena"),
        ("btnTagChallenge", pp.icon_emblem(lambda: icons.medal("tab_medal", "#ffc89a", "#b0713a", "#6b3a14", RED,
                                                                "")), "Challenge"),
        ("btnTagReward", pp.icon_emblem(icons.icon_treasurebox), "Rewards"),
        ("btnTagLeaderboard", pp.icon_emblem(lambda: icons.medal("tab_gold", GOLD_LIGHT, GOLD, "#9a6a0c", RED, "")),
         "Leaderboard")]


# Wider than the other panels' tabs: "Leaderboard" fits its tab at the label's size.
TAB_W = 164


def tab_row(movie):
    return [pp.tab(movie, name, 24 + i * (TAB_W + 8), 4, emblem, w=TAB_W, label=label)
            for i, (name, emblem, label) in enumerate(TABS)]


def tabbed_panel(movie, title, deco, content):
    """A panel of the arena tab row: the frame's place, its drawing, content, title, tabs, help and close."""
    return (bag.panel_frame(movie) + [deco] + content + [pp.title_field(300, 76, 360, title)] + tab_row(movie)
            + pages.panel_buttons(movie))


def badge_glyph(d, cx, cy, r=12):
    """The badge points' mark: a small gold star on a round plate."""
    face = d.rad([(0, GOLD_LIGHT), (0.6, GOLD), (1, GOLD_DARK)], cx=0.4, cy=0.3, r=0.8)
    return g(circle(cx, cy, r, fill=face, stroke=INK, stroke_width=1.5),
             poly(star_points(cx, cy + 0.5, r * 0.7, r * 0.3), fill=WHITE, stroke=GOLD_DARK, stroke_width=1,
                  stroke_linejoin="round"))


# ---------------------------------------------------------------- home

CARD_Y, CARD_W, CARD_H = 132, 420, 384


def card(d, x, accent):
    """One arena card: a dark board with a band for the name, the head's well, the league and
    attribute recesses and three stat rows."""
    y = CARD_Y
    return g(pp.night_panel(d, x, y, CARD_W, CARD_H, 16),
             rect(x + 8, y + 8, CARD_W - 16, 6, 3, fill=accent, fill_opacity=0.8),
             pp.icon_well(d, x + 24, y + 30, gold=True),
             pp.recess(d, x + 120, y + 80, 280, 44, 10),
             pp.recess(d, x + 24, y + 130, 190, 60, 12),
             badge_glyph(d, x + 96, y + 160),
             *[pp.stat_plate(d, x + 24, y + 210 + i * 52, CARD_W - 48, 40) for i in range(3)])


def card_fields(n, x, name, ally):
    y = CARD_Y
    rows = [("wontitle", "won", "Wins", "128"), ("losttitle", "lost", "Losses", "64"),
            ("paltitle", "pal", "Recruit Price" if ally else "Pal Points", "1250")]
    out = [placeholder(f"posHead{n}", x + 24, y + 30, ICON, ICON),
           field(f"cname{n}", x + 120, y + 34, 280, 38, name, size=26, colour=NAME_GOLD),
           placeholder(f"posAttribute{n}", x + 126, y + 84, 268, 36),
           placeholder(f"posGroup{n}", x + 30, y + 135, 50, 50),
           pp.value(f"rating{n}", x + 112, y + 145, 96, "2480", size=22, colour=pp.GOLD_AMOUNT)]
    for i, (title, value, label, number) in enumerate(rows):
        ry = y + 214 + i * 52
        out += [pp.label(f"{title}{n}", x + 38, ry + 2, 220, label, size=20),
                pp.value(f"{value}{n}", x + CARD_W - 178, ry, 140, number, size=22, align="right")]
    return out


def arena_panel(movie):
    d = movie.draw()
    left, right = 50, 490
    d.add(card(d, left, GOLD), card(d, right, JADE_LIGHT))
    content = (card_fields(1, left, "Sakuramori Hanae", False) + card_fields(2, right, "No ally yet", True)
               + [pp.plate(movie, "btnRecruit", right + (CARD_W - 150) // 2, 536, pp.JADE_FACE, label="Recruit")])
    pp.symbol(movie, "Panel.ArenaPanel", tabbed_panel(movie, "Arena", drawn(movie, d, "deco", 40, 124, 880, 402),
                                                      content))
    for n in (1, 2):
        mock_icon("Panel.ArenaPanel", f"posHead{n}", "itemicon_hair_border+head5")
        mock("Panel.ArenaPanel", f"posAttribute{n}", "row", 36, 41, 0, 0, "iconborder+icon_attribute1",
             "iconborder+icon_attribute3")
        mock_icon("Panel.ArenaPanel", f"posGroup{n}", "icon_rank_silver", 50)


# ---------------------------------------------------------------- challenge list

LIST = (100, 132, 760, 455)


def arena_challenge(movie):
    x, y, w, h = LIST
    d = movie.draw()
    d.add(bag.list_recess(d, x, y, w, h))
    content = [placeholder("posList", x, y, w, h)]
    pp.symbol(movie, "Panel.ArenaChallenge",
              tabbed_panel(movie, "Challenge", drawn(movie, d, "deco", x - 10, y - 10, w + 20, h + 20), content))
    mock("Panel.ArenaChallenge", "posList", "symbol", "ArenaChallengeItem")


def challenge_item(movie):
    """ArenaChallengeItem: league medal on the left, the league's description, the stamina cost
    and the rewards' shelf."""
    d = movie.draw()
    d.add(boards.plate(d, ROW_W, ROW_H), boards.icon_recess(18, 20),
          rect(120, 84, 200, 36, 16, fill="#000000", fill_opacity=0.3, stroke=GOLD_DARK, stroke_width=1,
               stroke_opacity=0.5),
          rect(332, 76, 374, 52, 10, fill="#000000", fill_opacity=0.28, stroke=GOLD_DARK, stroke_width=1,
               stroke_opacity=0.6))
    children = [
        shape(movie.take(d), name="bg", x=0, y=0),
        placeholder("posGroup", 21, 23, ICON, ICON),
        field("desc", 122, 14, 584, 60, "Only the finest ninjas fight here. The rewards match the risk.", size=19,
              colour=pp.DESCRIPTION),
        field("stamina", 124, 86, 192, 32, "Stamina: 20", size=20, colour=LEVEL_GREEN, align="center", bold=True),
        placeholder("posTreasure", 338, 79, 364, 50),
    ]
    movie.symbol("ArenaChallengeItem", children)
    mock_icon("ArenaChallengeItem", "posGroup", "icon_rank_gold")


# ---------------------------------------------------------------- preparation

SCROLL = (64, 334, 833, 210)
PAGE_W, PAGE_H = 822, 200


def arena_preparation(movie):
    """Panel.ArenaPreparation: the opponent's card over the pager of the player's sets, Details
    and Start under it."""
    d = movie.draw()
    sx, sy, sw, sh = SCROLL
    d.add(pp.night_panel(d, 40, 92, 880, 228, 16),
          text(480, 80, "VS", 30, fill=RED, font_weight="bold", text_anchor="middle", stroke=INK, stroke_width=3,
               paint_order="stroke"),
          pp.icon_well(d, 64, 112, gold=True),
          pp.recess(d, 160, 150, 180, 52, 12), badge_glyph(d, 228, 176),
          pp.recess(d, 356, 112, 210, 70, 10),
          pp.icon_well(d, 812, 112),
          pp.recess(d, 56, 214, 240, 92, 12), pp.recess(d, 308, 214, 596, 92, 12),
          pp.recess(d, sx - 6, sy - 5, sw + 12, sh + 10, 14))
    children = [placeholder("posBackground", *pp.FRAME, *pp.PANEL_SIZE),
                drawn(movie, d, "deco", 30, 60, 900, 496),
                placeholder("posHead1", 64, 112, ICON, ICON),
                field("lblNameEnemy", 160, 108, 400, 38, "Sakuramori Hanae", size=26, colour=NAME_GOLD),
                placeholder("posGroup1", 168, 151, 50, 50),
                pp.value("rating1", 246, 162, 90, "2480", size=22, colour=pp.GOLD_AMOUNT),
                field("lblLevelEnemy", 580, 112, 200, 30, "Lv. 42", size=20, colour=LEVEL_GREEN),
                placeholder("posAttribute1", 362, 122, 200, 50),
                pp.label("lblHelper", 700, 118, 100, "Ally", size=20, align="right"),
                placeholder("posHead2", 812, 112, ICON, ICON),
                field("lblLevelEnemyHelper", 700, 160, 100, 30, "Lv. 40", size=20, colour=LEVEL_GREEN, align="right"),
                placeholder("posGuardian1", 66, 224, 220, 72),
                placeholder("posSkill1", 318, 224, 576, 72),
                placeholder("posScroll", sx, sy, sw, sh),
                pp.plate(movie, "btnDetails", 310, 560, label="Details"),
                pp.plate(movie, "btnStart", 500, 560, pp.JADE_FACE, label="Start")] + pages.panel_buttons(movie)
    pp.symbol(movie, "Panel.ArenaPreparation", children)
    mock_icon("Panel.ArenaPreparation", "posHead1", "itemicon_hair_border+head3")
    mock_icon("Panel.ArenaPreparation", "posHead2", "itemicon_hair_border+head2")
    mock("Panel.ArenaPreparation", "posScroll", "symbol", "BattlePrepareScroll")


def battle_prepare_scroll(movie):
    """BattlePrepareScroll: one of the player's sets: head, name, badge and league, the worn
    gear, stats, guardians and skills, the ally, and Edit."""
    d = movie.draw()
    d.add(pp.night_panel(d, 0, 0, PAGE_W, PAGE_H, 16),
          pp.icon_well(d, 18, 18, gold=True),
          pp.recess(d, 112, 58, 170, 46, 10), badge_glyph(d, 172, 81),
          pp.recess(d, 18, 116, 264, 70, 10),
          pp.recess(d, 296, 14, 380, 44, 10),
          pp.recess(d, 296, 64, 380, 56, 10), pp.recess(d, 296, 126, 380, 60, 10),
          pp.icon_well(d, 716, 18))
    stats = [("titleHP", "HP", "hp"), ("titleCP", "CP", "cp"), ("titlePower", "Power", "power"),
             ("titleAgility", "Agility", "agility")]
    fields = []
    for i, (title, label, value) in enumerate(stats):
        x = 304 + i * 93
        fields += [pp.label(title, x, 14, 50, label, size=15),
                   pp.value(value, x, 32, 86, "12480", size=18)]
    children = [
        drawn(movie, d, "deco", 0, 0, PAGE_W, PAGE_H),
        placeholder("posHead", 18, 18, ICON, ICON),
        field("lblName", 112, 16, 178, 36, "Sakuramori Hanae", size=19, colour=NAME_GOLD),
        placeholder("posGroup1", 118, 60, 42, 42),
        pp.value("rating1", 186, 70, 90, "2480", size=20, colour=pp.GOLD_AMOUNT),
        field("lblLevel", 18, 104, 83, 20, "", size=16, colour=LEVEL_GREEN),
        placeholder("posAttribute1", 26, 124, 250, 56),
    ] + fields + [
        placeholder("posGuardian", 302, 68, 370, 50),
        placeholder("posSkill", 302, 132, 370, 50),
        pp.label("lblHelperTitle", 690, 104, 136, "Ally", size=18, align="center"),
        placeholder("posHead2", 716, 18, ICON, ICON),
        field("lblLevelHelper", 700, 104, 110, 20, "", size=16, colour=LEVEL_GREEN),
        pp.plate(movie, "btnEdit", 690, 132, w=120, label="Change"),
    ]
    pp.symbol(movie, "BattlePrepareScroll", children)
    mock_icon("BattlePrepareScroll", "posHead", "itemicon_hair_border+head5")
    mock_icon("BattlePrepareScroll", "posHead2", "itemicon_hair_border+head1")


# ---------------------------------------------------------------- reward exchange

SLOT_X, SLOT_Y, SLOT_STEP, SLOT_SIZE = 118, 150, 186, 125


def arena_reward(movie):
    """Panel.ArenaReward: four reward slots, the selection's glow behind one of them, an info
    button on each, the materials' shelf and Claim."""
    d = movie.draw()
    d.add(pp.night_panel(d, 60, 126, 840, 230, 16))
    for k in range(4):
        x = SLOT_X + k * SLOT_STEP
        d.add(pp.recess(d, x - 8, SLOT_Y - 8, SLOT_SIZE + 16, SLOT_SIZE + 16, 14),
              pp.stat_plate(d, x - 20, SLOT_Y + SLOT_SIZE + 18, SLOT_SIZE + 40, 34))
    d.add(pp.night_panel(d, 100, 368, 760, 150, 16))
    glow = movie.draw()
    halo = glow.rad([(0, GOLD_LIGHT, 0.55), (0.7, GOLD, 0.25), (1, GOLD, 0)], cx=0.5, cy=0.5, r=0.5)
    glow.add(rect(SLOT_X - 24, SLOT_Y - 24, SLOT_SIZE + 48, SLOT_SIZE + 48, 24, fill=halo),
             rect(SLOT_X - 12, SLOT_Y - 12, SLOT_SIZE + 24, SLOT_SIZE + 24, 16, fill="none", stroke=GOLD_LIGHT,
                  stroke_width=3))
    content = [drawn(movie, glow, "imgbg2", SLOT_X - 24, SLOT_Y - 24, SLOT_SIZE + 48, SLOT_SIZE + 48)]
    for k in range(4):
        x = SLOT_X + k * SLOT_STEP
        content += [placeholder(f"posHead{k + 1}", x, SLOT_Y, SLOT_SIZE, SLOT_SIZE),
                    field(f"name{k + 1}", x - 18, SLOT_Y + SLOT_SIZE + 20, SLOT_SIZE + 36, 30, "Fire Scroll",
                          size=18, colour=WHITE, align="center"),
                    info_button(movie, f"btninfo{k + 1}", x + SLOT_SIZE - 22, SLOT_Y - 16)]
    content += [field("des2", 120, 376, 720, 30, "Materials", size=20, colour=pp.LABEL, align="center"),
                placeholder("posReq", 480, 412, 0, 90),
                pp.plate(movie, "btnClaim", 405, 530, pp.JADE_FACE, label="Claim")]
    children = bag.panel_frame(movie) + [drawn(movie, d, "deco", 56, 122, 848, 400)] + content + \
        [field("cname1", 300, 76, 360, 42, "Reward Tier 1", size=30, colour=pp.TITLE, align="center")] + \
        tab_row(movie) + pages.panel_buttons(movie)
    pp.symbol(movie, "Panel.ArenaReward", children)
    for k in range(4):
        mock_icon("Panel.ArenaReward", f"posHead{k + 1}", "iconborder+scroll_flame", SLOT_SIZE)


def info_button(movie, name, x, y):
    """A small round "i" button on a slot's corner: 44 across, its touch area padded by the code."""
    def glyph(c):
        return text(c, c + 8, "i", 24, fill=PARCH, font_weight="bold", text_anchor="middle", font_style="italic",
                    stroke=INK, stroke_width=1)
    from ui import round_button
    return round_button(movie, name, x, y, glyph, size=44)


# ---------------------------------------------------------------- leaderboard

BOARD = (100, 164, 760, 415)


def leaderboard_panel(movie):
    x, y, w, h = BOARD
    d = movie.draw()
    d.add(bag.list_recess(d, x, y, w, h))
    children = [placeholder("posBackground", *pp.FRAME, *pp.PANEL_SIZE),
                drawn(movie, d, "deco", x - 10, y - 10, w + 20, h + 20),
                pp.title_field(300, 52, 360, "Leaderboard"),
                field("desc", 120, 104, 720, 40, "The strongest ninjas of the arena.", size=22, colour=pp.DESCRIPTION,
                      align="center"),
                placeholder("posList", x, y, w, h)] + pages.panel_buttons(movie)
    pp.symbol(movie, "Panel.LeaderboardPanel", children)
    mock("Panel.LeaderboardPanel", "posList", "symbol", "Panel.LeaderboardItem")


def leaderboard_item(movie):
    """Panel.LeaderboardItem: the place on a medal plate, head, name, badge points, wins and
    losses, three guardians."""
    d = movie.draw()
    d.add(boards.plate(d, ROW_W, ROW_H),
          circle(60, ROW_H / 2 - 2, 40, fill="#000000", fill_opacity=0.35, stroke=GOLD, stroke_width=2),
          circle(60, ROW_H / 2 - 2, 34, fill="none", stroke=GOLD_DARK, stroke_width=1.5),
          boards.icon_recess(108, 20),
          badge_glyph(d, 222, 75),
          rect(452, 24, 3 * 72 + 24, 80, 10, fill="#000000", fill_opacity=0.28, stroke=GOLD_DARK, stroke_width=1,
               stroke_opacity=0.6))
    children = [
        shape(movie.take(d), name="bg", x=0, y=0),
        field("rankNum", 20, 40, 80, 50, "51", size=32, colour=GOLD_LIGHT, align="center", bold=True),
        placeholder("posHead1", 111, 23, ICON, ICON),
        field("lblname", 208, 16, 240, 38, "Sakuramori Hanae", size=24, colour=NAME_GOLD),
        field("scoreNum", 240, 60, 200, 30, "Badge: 2480", size=20, colour=pp.GOLD_AMOUNT),
        field("win", 208, 94, 110, 28, "win: 128", size=18, colour=JADE_LIGHT),
        field("lose", 322, 94, 120, 28, "lose: 64", size=18, colour=SILVER),
        field("score", 600, 104, 100, 24, "", size=16, colour=SILVER_DARK),
        placeholder("posGuardian", 462, 32, 3 * 72, 66),
    ]
    pp.symbol(movie, "Panel.LeaderboardItem", children)
    mock_icon("Panel.LeaderboardItem", "posHead1", "itemicon_hair_border+head4")
    mock("Panel.LeaderboardItem", "posGuardian", "row", 66, 72, 0, 0, "guardian_border+g1", "guardian_border+g3",
         "itemicon_empty_border")


def symbols(movie):
    arena_panel(movie)
    arena_challenge(movie)
    challenge_item(movie)
    arena_preparation(movie)
    battle_prepare_scroll(movie)
    arena_reward(movie)
    leaderboard_panel(movie)
    leaderboard_item(movie)
