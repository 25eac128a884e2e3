"""The social screens beside the friend list, in "FriendListPanel.svg": the id entry panels
"Panel.AddFriend" and "Panel.FriendReferral" with their player card "Panel.AddFriendDetail", and
the mailbox "MailPanel" with its row plate "MailItem".

The id panels share one layout: the player's own id on a recess at the top, the id entry (a
500 x 50 place the code puts its input into) and the search button under it; the referral adds
a line of explanation beside the friendship scroll's icon. The code sets every text; the words
drawn here are the longest English texts, for the contact sheets."""
import svg
from svg import circle, g, path, rect, GOLD, GOLD_DARK, GOLD_LIGHT, INK, PARCH, WHITE

import boards
import pages
import panel_parts as pp
from movie import field
from panel_parts import drawn, mock
from ui import placeholder

# The id entry: the input's place, centred on the stage.
INPUT = (230, 300, 500, 50)
MAIL_W, MAIL_H = 724, 101


def id_panel(movie, name, title, referral):
    """The children both id panels share, for the symbol name. The referral's code gives its two
    labels the other panel's texts the other way round, so its layout swaps their places: the
    label over the own id is always "Your ID"."""
    own, search = ("titleSearchID", "titleYouID") if referral else ("titleYouID", "titleSearchID")
    d = movie.draw()
    d.add(pp.recess(d, 150, 118, 660, 118, 14),
          pp.recess(d, 150, 254, 660, 190, 14),
          # The input's sunken slot, a little larger than the input itself.
          pp.recess(d, INPUT[0] - 6, INPUT[1] - 6, INPUT[2] + 12, INPUT[3] + 12, 10))
    if referral:
        d.add(pp.night_panel(d, 150, 462, 660, 118))
    children = [placeholder("posBackground", *pp.FRAME, *pp.PANEL_SIZE),
                drawn(movie, d, "deco", 140, 110, 680, 480),
                field("title", 300, 52, 360, 42, title, size=30, colour=pp.TITLE, align="center"),
                pp.label(own, 170, 128, 620, "Your ID", size=22, align="center"),
                field("tfMyId", 170, 168, 620, 52, "123 456 789", size=36, colour=WHITE, align="center", bold=True),
                pp.label(search, 170, 262, 620, "Friend's ID", size=22, align="center"),
                placeholder("posInput", *INPUT),
                pp.plate(movie, "btnSearch", 405, 372, pp.JADE_FACE, label="Search")]
    if referral:
        d2 = movie.draw()
        d2.add(pp.icon_well(d2, 174, 479, gold=True))
        children += [drawn(movie, d2, "well", 170, 475, 91, 91),
                     placeholder("posIcon", 174, 479, pp.ICON, pp.ICON),
                     field("tfDesc", 282, 474, 508, 96,
                           "Did a friend bring you to Tessaroc? Enter their ID to thank them. You can do this once.",
                           size=20, colour=pp.DESCRIPTION)]
        pp.mock_icon(name, "posIcon", "iconborder+item_scroll_friend")
    mock(name, "posInput", "row", 500, 0, 0, 0, "inputtextbg")
    children += pages.panel_buttons(movie)
    pp.symbol(movie, name, children)


def friend_detail(movie):
    """Panel.AddFriendDetail: the player a search found, on a popup window: the head gear's icon,
    the id, level and name, and the request and cancel buttons."""
    ox, oy = pp.POPUP
    d = movie.draw()
    d.add(pp.icon_well(d, ox + 70, oy + 150, gold=True),
          pp.night_panel(d, ox + 180, oy + 138, 380, 132))
    children = [placeholder("posBackground", ox, oy, *pp.POPUP_SIZE),
                drawn(movie, d, "deco", ox + 60, oy + 130, 510, 150),
                field("tfTitle", ox + 64, oy + 73, 488, 40, "Ninja found!", size=26, colour=pp.TITLE, align="center"),
                placeholder("posHead", ox + 70, oy + 150, pp.ICON, pp.ICON),
                field("tfAccount", ox + 196, oy + 146, 350, 34, "ID: 123456789", size=24, colour=WHITE, bold=True),
                field("tfLevel", ox + 196, oy + 184, 350, 34, "Lv.45", size=24, colour="#00ff00", bold=True),
                field("tfName", ox + 196, oy + 222, 350, 34, "Kagemaru of the Mist", size=24, colour=PARCH,
                      bold=True),
                pp.plate(movie, "btnRequest", ox + 124, oy + 306, pp.JADE_FACE, w=170, label="Add Friend"),
                pp.plate(movie, "btnCancel", ox + 322, oy + 306, pp.RED_FACE, w=170, label="Cancel")]
    pp.mock_icon("Panel.AddFriendDetail", "posHead", "itemicon_head_border+head3")
    pp.symbol(movie, "Panel.AddFriendDetail", children)


def mail_panel(movie):
    """MailPanel: the heading, the delete-read button at the top left (its label in its lowest
    40 px), the 760 x 470 list of mails, help and close."""
    pp.nav_label(32, 46, 180, 56, "Delete Read")
    children = [placeholder("posBackground", *pp.FRAME, *pp.PANEL_SIZE),
                boards.list_well(movie),
                field("txt", 300, 52, 360, 42, "Mailbox", size=30, colour=pp.TITLE, align="center"),
                pp.ui.lacquer(movie, "btnDeleteAll", 32, 46, pp.RED_FACE, w=180, h=56),
                placeholder("posList", boards.LIST_X, boards.LIST_Y, boards.LIST_W, boards.LIST_H)]
    children += pages.panel_buttons(movie)
    pp.symbol(movie, "MailPanel", children)
    mock("MailPanel", "posList", "rows", "MailItem", 4, 12, 1)


def envelope(d, x, y):
    """A small sealed letter on the "Open" plate's left."""
    return g(rect(x, y, 30, 21, 3, fill=PARCH, stroke=INK, stroke_width=1.5),
             path(f"M{x + 1},{y + 2} L{x + 15},{y + 12} L{x + 29},{y + 2}", fill="none", stroke=INK,
                  stroke_width=1.5, stroke_linejoin="round"),
             circle(x + 15, y + 12, 4, fill="#c0392b", stroke=INK, stroke_width=1))


def mail_item(movie):
    """MailItem: the plate under a mail row: the sender's icon recess, a gold rule under the
    title, the "Open" plate and the time's place on the right, and the NEW tag the code shows on
    an unread mail."""
    d = movie.draw()
    d.add(boards.plate(d, MAIL_W, MAIL_H), boards.icon_recess(10, 6, 89),
          path("M110,50 L556,50", stroke=GOLD, stroke_width=1, stroke_opacity=0.35),
          rect(574, 14, 138, 42, 12, fill="#000000", fill_opacity=0.3, stroke=GOLD_DARK, stroke_width=1.5),
          rect(576, 16, 134, 14, 8, fill=GOLD_LIGHT, fill_opacity=0.08),
          envelope(d, 582, 25))
    pp.overlay(field("tfTitle", 110, 10, 440, 38, "A gift from Kagemaru", size=27, colour=WHITE, bold=True))
    pp.overlay(field("tfSender", 110, 56, 440, 30, "Kagemaru of the Mist", size=20, colour=WHITE, bold=True))
    pp.overlay(field("label", 612, 18, 96, 34, "Open", size=22, colour=WHITE, align="center", bold=True))
    pp.overlay(field("tfTime", 560, 62, 150, 28, "23 days ago", size=20, colour=WHITE, align="right", bold=True))
    pp.mock_icon("MailItem", "-", "iconborder+icon_friend")
    children = [drawn(movie, d, "bg", 0, 0, MAIL_W, MAIL_H),
                boards.ribbon_badge(movie, "iconNew", 4, 70, "NEW", "#ffe27a", "#e8a321", "#a8600f")]
    pp.symbol(movie, "MailItem", children)


def symbols(movie):
    """Last in their file: the definition ids they take are handed back, so that the movies
    written after this one keep their numbers."""
    first_id = svg._next_id[0]
    id_panel(movie, "Panel.AddFriend", "Add Friend", referral=False)
    id_panel(movie, "Panel.FriendReferral", "Referral", referral=True)
    friend_detail(movie)
    mail_panel(movie)
    mail_item(movie)
    svg._next_id[0] = first_id
