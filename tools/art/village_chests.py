"""The village's two free chests ("menubtn" atlas): "btn_ordinary", the wooden chest of the short
wait, and "btn_premium", the lacquered chest of the long one. Each stands at the bottom of its
picture, a "FREE" ribbon across its front; the top of the picture stays empty for the countdown
the game writes there."""
from svg import (Draw, circle, ellipse, g, path, rect, text, GOLD, GOLD_DARK, GOLD_LIGHT, INK, JADE, JADE_DARK,
                 JADE_LIGHT, RED, RED_DARK, RED_LIGHT, SILVER, SILVER_DARK, WOOD, WOOD_DARK, WOOD_LIGHT)

import icons
from village_layout import CHEST_H, CHEST_W

OUT = dict(stroke=INK, stroke_width=2.2, stroke_linejoin="round")
THIN = dict(stroke=INK, stroke_width=1.5, stroke_linejoin="round")


def chest(d, body, lid, band, band_dark, lock, ribbon, ribbon_dark, gem_colours=None):
    w, h = CHEST_W, CHEST_H
    left, right = 10, w - 10
    top, mid, bottom = 52, 80, h - 6
    parts = [ellipse(w / 2, bottom + 1, (right - left) / 2 + 6, 5, fill="#000000", fill_opacity=0.45)]
    body_fill = d.lin([(0, body[0]), (1, body[1])])
    lid_fill = d.lin([(0, lid[0]), (1, lid[1])])
    parts.append(rect(left, mid - 2, right - left, bottom - mid + 2, 4, fill=body_fill, **OUT))
    parts.append(path(f"M{left},{mid} L{left},{top + 12} Q{left},{top - 6} {w / 2},{top - 6} "
                      f"Q{right},{top - 6} {right},{top + 12} L{right},{mid} Z", fill=lid_fill, **OUT))
    parts.append(path(f"M{left + 6},{top + 8} Q{w / 2},{top - 2} {right - 6},{top + 8}", fill="none",
                      stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.35, stroke_linecap="round"))
    band_fill = d.lin([(0, band), (1, band_dark)], x1=0, y1=0, x2=1, y2=0)
    for x in (left + 12, right - 22):
        parts.append(rect(x, top - 4, 10, bottom - top + 4, 2, fill=band_fill, **THIN))
    parts.append(rect(left, mid - 4, right - left, 7, 2, fill=band_fill, **THIN))
    # The lock plate, and a gem on the rich chest.
    parts.append(rect(w / 2 - 10, mid - 12, 20, 22, 4, fill=lock, **OUT))
    parts.append(circle(w / 2, mid - 3, 3, fill=INK))
    parts.append(rect(w / 2 - 1.5, mid - 2, 3, 7, fill=INK))
    if gem_colours:
        parts.append(icons.gem(d, w / 2, top + 6, 8))
    # The "FREE" ribbon across the front.
    rib = d.lin([(0, ribbon), (1, ribbon_dark)])
    ry = bottom - 22
    parts.append(path(f"M{left - 6},{ry} L{right + 6},{ry} L{right + 1},{ry + 8} L{right + 6},{ry + 16} "
                      f"L{left - 6},{ry + 16} L{left - 1},{ry + 8} Z", fill=rib, **THIN))
    parts.append(text(w / 2, ry + 13, "FREE", 12, fill="#ffffff", font_weight="bold", text_anchor="middle",
                      letter_spacing="2"))
    return parts


def btn_ordinary():
    d = Draw()
    d.add(*chest(d, ("#a06a3c", WOOD_DARK), ("#c98b4c", WOOD), SILVER, SILVER_DARK, SILVER, JADE, JADE_DARK))
    d.add(icons.sparkle(CHEST_W - 16, 48, 6, GOLD_LIGHT))
    return d.sprite("btn_ordinary", CHEST_W, CHEST_H, "free chest of the short wait: wood with iron bands")


def btn_premium():
    d = Draw()
    d.add(*chest(d, (RED, RED_DARK), (RED_LIGHT, RED), GOLD_LIGHT, GOLD_DARK, GOLD, "#7a4ad0", "#3a1d75",
                 gem_colours=(JADE_LIGHT, JADE, JADE_DARK)))
    d.add(icons.sparkle(16, 50, 6, GOLD_LIGHT), icons.sparkle(CHEST_W - 14, 44, 8, "#ffffff"))
    return d.sprite("btn_premium", CHEST_W, CHEST_H, "free chest of the long wait: red lacquer with gold bands")


def sprites():
    return [btn_ordinary(), btn_premium()]
