"""The village hub's layout symbol "VillageScene": one button per side screen, each drawn as the sign
of its place in the village picture (village_layout.py gives where): plaques under eaves, paper
lanterns, the board on the forest gate, notice boards, the post box's sign, the market's hanging
board, the festival banner and the shop's curtain. Every sign carries a small picture and its
label in bold letters that read at stage size; the game draws the free chests itself."""
import math

from svg import (Draw, circle, ellipse, fmt, g, line, path, poly, rect, text, GOLD, GOLD_DARK, GOLD_LIGHT, INDIGO,
                 INDIGO_DARK, INK, JADE, JADE_DARK, JADE_LIGHT, PARCH, PARCH_DARK, RED, RED_DARK, RED_LIGHT, SKY,
                 SKY_DARK, WOOD, WOOD_DARK, WOOD_LIGHT, YELLOW)

import icons
from movie import shape
from village_layout import SIGNS

OUT = dict(stroke=INK, stroke_width=2, stroke_linejoin="round")
THIN = dict(stroke=INK, stroke_width=1.5, stroke_linejoin="round")


def label(x, y, words, size, colour=PARCH, anchor="middle"):
    """A bold label with a dark outline under it, so it reads on wood, cloth or paper alike."""
    style = dict(font_weight="bold", text_anchor=anchor)
    return g(text(x, y, words, size, fill=INK, stroke=INK, stroke_width=4, stroke_linejoin="round", **style),
             text(x, y, words, size, fill=colour, **style))


# ---------------------------------------------------------------- small pictures, 40 x 40 about a centre


def embed(movie, sprite, cx, cy, size):
    """A 64 x 64 icon of the common set drawn at size, centred on (cx, cy)."""
    movie.defs.extend(sprite.defs)
    k = size / sprite.width
    return g(sprite.body, transform=f"translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) scale({fmt(k)})")


def pict_quest(d, cx, cy):
    """A rolled map with a red route."""
    paper = d.lin([(0, "#fff6dc"), (1, PARCH_DARK)])
    return g(rect(cx - 15, cy - 12, 30, 24, 2, fill=paper, **THIN),
             ellipse(cx - 15, cy, 3.5, 12.5, fill=PARCH_DARK, **THIN), ellipse(cx + 15, cy, 3.5, 12.5, fill=PARCH_DARK, **THIN),
             path(f"M{cx - 10},{cy + 7} Q{cx - 4},{cy - 8} {cx + 2},{cy + 2} T{cx + 10},{cy - 6}", fill="none",
                  stroke=RED, stroke_width=2, stroke_dasharray="3 2"),
             path(f"M{cx + 7},{cy - 9} l6,6 m0,-6 l-6,6", stroke=RED_DARK, stroke_width=2, stroke_linecap="round"))


def pict_mail(d, cx, cy):
    paper = d.lin([(0, "#ffffff"), (1, PARCH)])
    return g(rect(cx - 16, cy - 11, 32, 22, 3, fill=paper, **THIN),
             path(f"M{cx - 16},{cy - 10} L{cx},{cy + 2} L{cx + 16},{cy - 10}", fill="none", stroke=INK, stroke_width=1.5),
             circle(cx, cy + 2, 3.5, fill=RED, stroke=INK, stroke_width=1))


def pict_bell(d, cx, cy):
    brass = d.lin([(0, GOLD_LIGHT), (1, GOLD_DARK)], x1=0, y1=0, x2=1, y2=0)
    return g(path(f"M{cx - 12},{cy + 9} Q{cx - 12},{cy - 13} {cx},{cy - 13} Q{cx + 12},{cy - 13} {cx + 12},{cy + 9} "
                  f"L{cx + 15},{cy + 12} L{cx - 15},{cy + 12} Z", fill=brass, **THIN),
             circle(cx, cy + 14, 3.5, fill=GOLD_DARK, **THIN), rect(cx - 2, cy - 18, 4, 6, 1, fill=GOLD_DARK, **THIN),
             path(f"M{cx + 15},{cy - 10} q5,3 4,9 M{cx - 15},{cy - 10} q-5,3 -4,9", fill="none", stroke=GOLD_LIGHT,
                  stroke_width=2, stroke_linecap="round"))


def pict_tasks(d, cx, cy):
    paper = d.lin([(0, "#ffffff"), (1, PARCH)])
    parts = [rect(cx - 13, cy - 16, 26, 32, 3, fill=paper, **THIN), rect(cx - 6, cy - 19, 12, 6, 2, fill=WOOD, **THIN)]
    for k in range(3):
        y = cy - 7 + k * 9
        parts.append(path(f"M{cx - 9},{y} l3,3 l5,-6", fill="none", stroke=JADE_DARK, stroke_width=2.2,
                          stroke_linecap="round", stroke_linejoin="round"))
        parts.append(line(cx + 1, y, cx + 9, y, stroke=INK, stroke_width=1.6, stroke_linecap="round"))
    return g(*parts)


def pict_event(d, cx, cy):
    """A festival firework: a gold burst."""
    parts = []
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = 5, 16 if i % 2 == 0 else 11
        colour = GOLD_LIGHT if i % 2 == 0 else RED_LIGHT
        parts.append(line(cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + r1 * math.cos(a), cy + r1 * math.sin(a),
                          stroke=colour, stroke_width=3, stroke_linecap="round"))
    parts.append(circle(cx, cy, 4.5, fill=YELLOW, **THIN))
    return g(*parts)


def pict_chat(d, cx, cy):
    return g(path(f"M{cx - 14},{cy - 10} H{cx + 14} Q{cx + 17},{cy - 10} {cx + 17},{cy - 7} V{cy + 5} "
                  f"Q{cx + 17},{cy + 8} {cx + 14},{cy + 8} H{cx - 4} L{cx - 10},{cy + 14} L{cx - 9},{cy + 8} "
                  f"H{cx - 14} Q{cx - 17},{cy + 8} {cx - 17},{cy + 5} V{cy - 7} Q{cx - 17},{cy - 10} {cx - 14},{cy - 10} Z",
                  fill="#ffffff", **THIN),
             circle(cx - 7, cy - 1, 2, fill=INK), circle(cx, cy - 1, 2, fill=INK), circle(cx + 7, cy - 1, 2, fill=INK))


def pict_code(d, cx, cy):
    brass = d.lin([(0, GOLD_LIGHT), (1, GOLD_DARK)])
    return g(circle(cx - 7, cy, 8, fill=brass, **THIN), circle(cx - 7, cy, 3, fill=WOOD_DARK),
             path(f"M{cx},{cy - 2.5} H{cx + 16} V{cy + 2.5} H{cx + 13} V{cy + 7} H{cx + 9} V{cy + 2.5} H{cx} Z",
                  fill=brass, **THIN))


def pict_market(d, cx, cy):
    """A sack of goods with a coin."""
    sack = d.lin([(0, "#e8c98a"), (1, "#a97b42")])
    return g(path(f"M{cx - 8},{cy - 10} L{cx - 14},{cy + 10} Q{cx - 14},{cy + 15} {cx - 8},{cy + 15} L{cx + 6},{cy + 15} "
                  f"Q{cx + 12},{cy + 15} {cx + 12},{cy + 10} L{cx + 6},{cy - 10} Z", fill=sack, **THIN),
             path(f"M{cx - 9},{cy - 10} Q{cx - 1},{cy - 18} {cx + 7},{cy - 10}", fill="none", stroke=INK, stroke_width=1.8),
             icons.coin(d, cx + 10, cy + 6, 8))


def picture(movie, d, kind, cx, cy, size=40):
    if kind == "guardian":
        return embed(movie, icons.icon_guardian(), cx, cy, size)
    if kind == "tama":
        return embed(movie, icons.icon_tamagroup(), cx, cy, size)
    if kind == "friends":
        return embed(movie, icons.icon_friend(), cx, cy, size)
    if kind == "arena":
        return embed(movie, icons.icon_challenge(), cx, cy, size)
    if kind == "shop":
        return embed(movie, icons.icon_treasurebox(), cx, cy, size)
    if kind == "profile":
        return icons.ninja_head(d, cx, cy, size * 0.36, INDIGO)
    drawn = {"quest": pict_quest, "mail": pict_mail, "news": pict_bell, "task": pict_tasks, "event": pict_event,
             "chat": pict_chat, "code": pict_code, "market": pict_market}[kind]
    return drawn(d, cx, cy)


# ---------------------------------------------------------------- the looks of the signs


def fit(words, width, largest):
    """The label size that keeps the words within width (bold DejaVu takes about 0.62 em a letter)."""
    return min(largest, math.floor(width / (0.62 * max(len(words), 1))))


def disc(d, cx, cy, r, light, mid, dark):
    return icons.round_badge(d, cx, cy, r, light, mid, dark)


def plaque(movie, d, s):
    """A carved plaque hung on two cords: dark lacquer in a wooden rim, a gold line inside."""
    w, h = s.w, s.h
    rim = d.lin([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)])
    face = d.lin([(0, "#4a2f1e"), (1, "#2a1a10")])
    parts = [line(18, 0, 24, 9, stroke=INK, stroke_width=2), line(w - 18, 0, w - 24, 9, stroke=INK, stroke_width=2),
             rect(1, 7, w - 2, h - 9, 10, fill=rim, **OUT),
             rect(6, 12, w - 12, h - 19, 7, fill=face, stroke=INK, stroke_width=1.5),
             rect(9, 15, w - 18, h - 25, 5, fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.8),
             circle(24, 9, 2.5, fill=GOLD, **THIN), circle(w - 24, 9, 2.5, fill=GOLD, **THIN)]
    cy = 7 + (h - 9) / 2
    parts.append(disc(d, 30, cy, 19, "#fff0c0", GOLD, GOLD_DARK))
    parts.append(picture(movie, d, s.icon, 30, cy, 32))
    room = w - 58
    parts.append(label(52 + room / 2, cy + 7, s.label, fit(s.label, room, 20)))
    return parts


def lantern_sign(movie, d, s):
    """A red paper lantern beside a hanging tag with the label."""
    w, h = s.w, s.h
    cx, cy, r = 26, h / 2 + 2, 24
    paper = d.rad([(0, "#ffe6a0"), (0.45, "#f06a3a"), (1, RED_DARK)], cx=0.45, cy=0.4, r=0.7)
    parts = [line(cx, 0, cx, 6, stroke=INK, stroke_width=2),
             ellipse(cx, cy, r * 0.95, r, fill=paper, **OUT)]
    for k in (-0.5, 0, 0.5):
        parts.append(path(f"M{fmt(cx + k * r * 1.3)},{fmt(cy - r + 2)} Q{fmt(cx + k * r * 2.2)},{fmt(cy)} "
                          f"{fmt(cx + k * r * 1.3)},{fmt(cy + r - 2)}", fill="none", stroke=RED_DARK, stroke_width=1.2,
                          stroke_opacity=0.7))
    parts += [rect(cx - 12, cy - r - 3, 24, 6, 2, fill=INK), rect(cx - 12, cy + r - 3, 24, 6, 2, fill=INK)]
    parts.append(picture(movie, d, s.icon, cx, cy, 28))
    tag = d.lin([(0, "#4a2f1e"), (1, "#2a1a10")])
    tx = cx + r + 4
    parts += [line(tx + 12, 4, tx + 12, 12, stroke=INK, stroke_width=2),
              line(w - 14, 4, w - 14, 12, stroke=INK, stroke_width=2),
              rect(tx, 12, w - tx - 2, h - 24, 8, fill=tag, **OUT),
              rect(tx + 3, 15, w - tx - 8, h - 30, 6, fill="none", stroke=GOLD, stroke_width=1.1, stroke_opacity=0.8)]
    room = w - tx - 10
    parts.append(label(tx + 2 + room / 2, 12 + (h - 24) / 2 + 7, s.label, fit(s.label, room, 20)))
    return parts


def gate_board(movie, d, s):
    """The large board on the forest gate, its top swept like the gate's beam."""
    w, h = s.w, s.h
    wood = d.lin([(0, "#8a5630"), (1, "#4a2c17")])
    parts = [line(16, 0, 16, 10, stroke=INK, stroke_width=2.5), line(w - 16, 0, w - 16, 10, stroke=INK, stroke_width=2.5),
             path(f"M2,12 Q{w / 2},4 {w - 2},12 L{w - 4},{h - 3} L4,{h - 3} Z", fill=wood, **OUT),
             path(f"M9,17 Q{w / 2},10 {w - 9},17 L{w - 10},{h - 9} L10,{h - 9} Z", fill="none", stroke=GOLD,
                  stroke_width=1.3, stroke_opacity=0.8)]
    for x in (8, w - 8):
        parts.append(circle(x, h - 10, 2.6, fill=GOLD, **THIN))
    cy = 12 + (h - 15) / 2
    parts.append(disc(d, 32, cy, 20, "#ffe0c8", RED_LIGHT, RED_DARK))
    parts.append(picture(movie, d, s.icon, 32, cy, 34))
    room = w - 64
    parts.append(label(56 + room / 2, cy + 8, s.label, fit(s.label, room, 24), GOLD_LIGHT))
    return parts


def notice_board(movie, d, s):
    """A board of planks with a paper pinned on it, the label on a dark strip across."""
    w, h = s.w, s.h
    parts = []
    for k in range(3):
        y = 2 + k * (h - 4) / 3
        parts.append(rect(2, y, w - 4, (h - 4) / 3, 3, fill=WOOD_LIGHT if k % 2 else WOOD, **THIN))
    parts.append(rect(2, 2, w - 4, h - 4, 6, fill="none", **OUT))
    parts.append(rect(8, 8, 40, h - 16, 2, fill=PARCH, **THIN, transform=f"rotate(-4 28 {h / 2})"))
    parts.append(circle(28, 11, 2.5, fill=RED, **THIN))
    parts.append(picture(movie, d, s.icon, 28, h / 2 + 2, 30))
    strip = d.lin([(0, "#3a2314"), (1, "#24150c")])
    parts.append(rect(52, h / 2 - 15, w - 58, 30, 6, fill=strip, **THIN))
    room = w - 62
    parts.append(label(56 + room / 2, h / 2 + 7, s.label, fit(s.label, room, 20)))
    return parts


def post_sign(movie, d, s):
    """A small sign under its own red roof, as on the post box."""
    w, h = s.w, s.h
    face = d.lin([(0, "#4a2f1e"), (1, "#2a1a10")])
    parts = [path(f"M0,16 Q{w / 2},0 {w},16 L{w - 6},20 L6,20 Z", fill=RED_DARK, **OUT),
             rect(5, 18, w - 10, h - 20, 6, fill=face, **OUT),
             rect(8, 21, w - 16, h - 26, 4, fill="none", stroke=GOLD, stroke_width=1.1, stroke_opacity=0.8)]
    cy = 18 + (h - 20) / 2
    parts.append(picture(movie, d, s.icon, 25, cy, 26))
    room = w - 48
    parts.append(label(42 + room / 2, cy + 7, s.label, fit(s.label, room, 20)))
    return parts


def awning_board(movie, d, s):
    """The market's board, hung from its awning by two rings."""
    w, h = s.w, s.h
    wood = d.lin([(0, "#c28a4e"), (1, "#7b4a26")])
    parts = [circle(22, 5, 4, fill="none", stroke=GOLD_DARK, stroke_width=2.5),
             circle(w - 22, 5, 4, fill="none", stroke=GOLD_DARK, stroke_width=2.5),
             rect(2, 9, w - 4, h - 11, 12, fill=wood, **OUT),
             rect(8, 15, w - 16, h - 23, 8, fill="#2a1a10", stroke=INK, stroke_width=1.5)]
    cy = 9 + (h - 11) / 2
    parts.append(disc(d, 30, cy, 18, JADE_LIGHT, JADE, JADE_DARK))
    parts.append(picture(movie, d, s.icon, 30, cy, 30))
    room = w - 60
    parts.append(label(52 + room / 2, cy + 7, s.label, fit(s.label, room, 20), GOLD_LIGHT))
    return parts


def festival_banner(movie, d, s):
    """A festival banner on the pole by the square, with a fringe."""
    w, h = s.w, s.h
    cloth = d.lin([(0, "#ff7a9a"), (1, "#b03a5a")])
    parts = [rect(0, 2, w, 6, 3, fill=WOOD_DARK, **THIN),
             path(f"M4,8 H{w - 4} V{h - 12} L{w - 14},{h - 4} L{w / 2},{h - 12} L14,{h - 4} L4,{h - 12} Z", fill=cloth, **OUT)]
    parts.append(picture(movie, d, s.icon, 26, (h - 6) / 2 + 2, 30))
    room = w - 52
    parts.append(label(46 + room / 2, (h - 6) / 2 + 9, s.label, fit(s.label, room, 20), "#ffffff"))
    return parts


def noren(movie, d, s):
    """The shop's curtain: indigo cloth in three panels under a wooden rod, the treasure chest and
    the word dyed across it."""
    w, h = s.w, s.h
    cloth = d.lin([(0, "#4f63a8"), (1, INDIGO_DARK)])
    parts = [rect(0, 0, w, 10, 4, fill=WOOD, **OUT)]
    panel = (w - 8) / 3
    for k in range(3):
        x = 4 + k * panel
        parts.append(rect(x + 1, 8, panel - 2, h - 12, 3, fill=cloth, **OUT))
        parts.append(path(f"M{fmt(x + 4)},{h - 10} H{fmt(x + panel - 4)}", stroke=SKY, stroke_width=2, stroke_opacity=0.6))
    parts.append(circle(w / 2, 40, 24, fill="#ffffff", fill_opacity=0.15, stroke=PARCH, stroke_width=2))
    parts.append(picture(movie, d, s.icon, w / 2, 40, 38))
    parts.append(label(w / 2, h - 22, s.label, fit(s.label, w - 20, 26), "#ffffff"))
    return parts


LOOKS = {"plaque": plaque, "lantern": lantern_sign, "gate": gate_board, "board": notice_board, "post": post_sign,
         "awning": awning_board, "banner": festival_banner, "noren": noren}


def village_scene(movie):
    """VillageScene: the fourteen signs, each a button drawn where its place is in the picture."""
    children = []
    for s in SIGNS:
        d = movie.draw()
        d.add(*LOOKS[s.style](movie, d, s))
        children.append(shape(movie.take(d), name=s.name, x=s.x, y=s.y))
    movie.symbol("VillageScene", children)
