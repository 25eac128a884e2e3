"""Controls of the common set ("common" atlas): buttons, the message box, badge, toggle, progress
fills, the battle field cell and the debug anchor."""
from backgrounds import framed_panel
from svg import (Draw, circle, g, line, path, rect, INK, GOLD, GOLD_LIGHT, GOLD_DARK, JADE, JADE_LIGHT, PARCH_DARK,
                 RED, RED_DARK, RED_LIGHT, WOOD, WOOD_DARK, WOOD_LIGHT)

BRONZE_FACE = ("#eaa95a", "#bf742c", "#7d4115", "#4a2308")
RED_FACE = ("#f57a58", "#cf3d25", "#8a1e10", "#4d0c05")


def lacquer_button(name, w, h, colours, description):
    """A raised lacquered button with a darker lip, a gloss and an inset plate for its label."""
    top, mid, bottom, lip = colours
    d = Draw()
    r = min(16, h / 2 - 2)
    face = d.lin([(0, top), (0.5, mid), (1, bottom)])
    d.add(rect(1, 4, w - 2, h - 5, r, fill=lip, stroke=INK, stroke_width=2))
    d.add(rect(1, 1, w - 2, h - 6, r, fill=face, stroke=INK, stroke_width=2))
    gloss = d.lin([(0, "#ffffff", 0.55), (1, "#ffffff", 0)])
    d.add(rect(6, 4, w - 12, (h - 6) * 0.42, r - 5, fill=gloss))
    plate_h = h - 24
    d.add(rect(14, 10, w - 28, plate_h, plate_h / 2 - 2, fill="#000000", fill_opacity=0.16,
               stroke=GOLD_LIGHT, stroke_width=1.2, stroke_opacity=0.55))
    cy = 10 + plate_h / 2
    for x in (8, w - 8):
        d.add(circle(x, cy, 2.6, fill=GOLD, stroke=INK, stroke_width=1))
    return d.sprite(name, w, h, description)


def btn_large():
    d = Draw()
    w, h = 370, 70
    rim = d.lin([(0, WOOD_LIGHT), (1, WOOD_DARK)])
    inner = d.lin([(0, "#6a4329"), (1, "#3f2616")])
    d.add(rect(1, 1, w - 2, h - 2, 14, fill=rim, stroke=INK, stroke_width=2))
    d.add(rect(6, 6, w - 12, h - 12, 10, fill=inner, stroke=INK, stroke_width=1.5))
    gloss = d.lin([(0, "#ffffff", 0.18), (1, "#ffffff", 0)])
    d.add(rect(8, 8, w - 16, 20, 8, fill=gloss))
    d.add(rect(10, 10, w - 20, h - 20, 7, fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.7))
    d.add(path(f"M16,18 L16,{h - 18}", stroke=GOLD, stroke_width=3, stroke_linecap="round"))
    return d.sprite("btn_large", w, h, "long wood plate for list rows and wide buttons")


def btn_close():
    d = Draw()
    s = 60
    c = s / 2
    face = d.rad([(0, RED_LIGHT), (0.7, RED), (1, RED_DARK)], cx=0.4, cy=0.35, r=0.7)
    d.add(circle(c, c + 2, 27, fill="#4d0c05", stroke=INK, stroke_width=2))
    d.add(circle(c, c, 27, fill=GOLD, stroke=INK, stroke_width=2))
    d.add(circle(c, c, 22, fill=face, stroke=GOLD_DARK, stroke_width=1.5))
    k = 9
    cross = f"M{c - k},{c - k} L{c + k},{c + k} M{c + k},{c - k} L{c - k},{c + k}"
    d.add(path(cross, stroke=INK, stroke_width=10, stroke_linecap="round"))
    d.add(path(cross, stroke="#ffffff", stroke_width=5.5, stroke_linecap="round"))
    return d.sprite("btn_close", s, s, "round red close button with a gold rim and a white cross")



def confirm_box():
    d = Draw()
    framed_panel(d, 464, 260, radius=18, rim=9)
    return d.sprite("confirm_box", 464, 260, "framed message box, dark interior for white text")


def circlebg():
    d = Draw()
    s = 32
    face = d.rad([(0, "#ff8a6a"), (0.6, RED), (1, RED_DARK)], cx=0.4, cy=0.35, r=0.7)
    d.add(circle(16, 16, 14.8, fill="#ffffff", stroke=INK, stroke_width=1.5))
    d.add(circle(16, 16, 12.2, fill=face))
    return d.sprite("circlebg", s, s, "red count badge with a white ring")


def toggle_bg():
    d = Draw()
    s = 56
    paper = d.lin([(0, "#fffaf0"), (1, PARCH_DARK)])
    d.add(rect(1, 1, s - 2, s - 2, 10, fill=WOOD, stroke=INK, stroke_width=2))
    d.add(rect(6, 6, s - 12, s - 12, 6, fill=paper, stroke=GOLD_DARK, stroke_width=1.5))
    shade = d.lin([(0, "#000000", 0.25), (1, "#000000", 0)])
    d.add(rect(6, 6, s - 12, 10, 6, fill=shade))
    return d.sprite("toggle_bg", s, s, "check box: parchment square in a wood rim")


def toggle_tick():
    d = Draw()
    s = 48
    tick = "M9,25 L20,36 L40,10"
    d.add(path(tick, fill="none", stroke=INK, stroke_width=11, stroke_linecap="round", stroke_linejoin="round"))
    d.add(path(tick, fill="none", stroke=JADE, stroke_width=6.5, stroke_linecap="round", stroke_linejoin="round"))
    d.add(path("M11,24 L20,33", fill="none", stroke=JADE_LIGHT, stroke_width=2, stroke_linecap="round"))
    return d.sprite("toggle_tick", s, s, "green tick of the check box")


def bar_fill(name, top, bottom, description):
    d = Draw()
    fill = d.lin([(0, top), (1, bottom)])
    d.add(rect(0.5, 0.5, 79, 9, 4.5, fill=fill, stroke=INK, stroke_width=1))
    d.add(rect(3, 1.8, 74, 2.4, 1.2, fill="#ffffff", fill_opacity=0.45))
    return d.sprite(name, 80, 10, description)


def grid():
    d = Draw()
    w, h = 100, 90
    d.add(rect(3, 3, w - 6, h - 6, 10, fill="#ffffff", fill_opacity=0.10, stroke="#000000",
               stroke_opacity=0.35, stroke_width=4))
    d.add(rect(3, 3, w - 6, h - 6, 10, fill="none", stroke="#fff4d6", stroke_opacity=0.7, stroke_width=2))
    marks = []
    for x, y, dx, dy in ((10, 10, 1, 1), (90, 10, -1, 1), (10, 80, 1, -1), (90, 80, -1, -1)):
        marks.append(path(f"M{x},{y + dy * 10} L{x},{y} L{x + dx * 10},{y}", fill="none", stroke="#fff4d6",
                          stroke_opacity=0.55, stroke_width=1.5, stroke_linecap="round"))
    d.add(g(*marks))
    return d.sprite("grid", w, h, "translucent battle field cell with corner marks")


def anchor():
    d = Draw()
    d.add(circle(5, 5, 4, fill="#ff2bd6", stroke="#ffffff", stroke_width=1))
    d.add(line(5, 1.5, 5, 8.5, stroke="#ffffff", stroke_width=1))
    d.add(line(1.5, 5, 8.5, 5, stroke="#ffffff", stroke_width=1))
    return d.sprite("anchor", 10, 10, "magenta debug marker of a registration point")


def sprites():
    return [
        lacquer_button("btn", 150, 56, BRONZE_FACE, "bronze lacquer button with a label plate"),
        lacquer_button("btn_red", 150, 56, RED_FACE, "red lacquer button with a label plate (No, Out)"),
        btn_large(),
        btn_close(),
        confirm_box(),
        circlebg(),
        toggle_bg(),
        toggle_tick(),
        bar_fill("xpbar", "#ff7a5c", "#b8281a", "red bar fill"),
        bar_fill("speedbar", "#8ff0a4", "#1f9a4c", "green bar fill"),
        bar_fill("powerbar", "#ffc76a", "#d8701a", "orange bar fill"),
        grid(),
        anchor(),
    ]
