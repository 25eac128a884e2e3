"""Interface symbol of the football-cup event, written into "EventPanel.svg": "Panel.EventWorldcup2014",
the frame with the page list's place (the code fills it with pages of 820 x 450: a picture, a hint,
a row of team buttons), the title, the shared pot on a plate under the list, two blinking page
arrows over the list's edges, help and close. Every text is the code's; the drawn words are only
the longest English text a field must hold, for the review sheets."""
import pages
import panel_parts as pp
from panel_parts import drawn
from ui import placeholder

LIST = (70, 98, 820, 450)
ARROW = (44, 92)
POT = (300, 552, 360, 40)


def event_panel(movie):
    x, y, w, h = LIST
    aw, ah = ARROW
    ay = y + 130
    px, py, pw, ph = POT
    d = movie.draw()
    d.add(pp.recess(d, x - 6, y - 6, w + 12, h + 12, 14),
          pp.recess(d, px, py, pw, ph, 12),
          pp.jade(d, px + 28, py + ph / 2, 11))
    d_left, d_right = movie.draw(), movie.draw()
    d_left.add(pp.chevron(d_left, x - 30, ay, aw, ah, left=True))
    d_right.add(pp.chevron(d_right, x + w - 14, ay, aw, ah, left=False))
    children = [
        placeholder("posBackground", *pp.FRAME, *pp.PANEL_SIZE),
        drawn(movie, d, "deco", x - 6, y - 6, w + 12, POT[1] + ph - y + 6),
        placeholder("posImg", x, y, w, h),
        pp.title_field(230, 50, 500, "Village Football Cup"),
        pp.label("potTitle", px + 48, py + 9, 120, "Jade pot", size=20),
        pp.value("tfTessarocPot", px + 160, py + 6, pw - 180, "1234567", size=24, colour=pp.GOLD_AMOUNT,
                 align="right"),
        drawn(movie, d_left, "imgarrowleft", x - 30, ay, aw, ah),
        drawn(movie, d_right, "imgarrowright", x + w - 14, ay, aw, ah),
    ] + pages.panel_buttons(movie)
    pp.symbol(movie, "Panel.EventWorldcup2014", children)


def symbols(movie):
    event_panel(movie)
