"""Help pages of the package: tall illustrated pages that the help viewer scrolls. The page of the
account-merge offer is served by the local server's asset root (textures/help/...), as the login
reply's help map would name it."""
import icons
from backgrounds import framed_panel
from controls import lacquer_button, BRONZE_FACE, RED_FACE
from svg import (Draw, g, rect, circle, path, poly, text, svg_document, INK, GOLD, GOLD_LIGHT, PARCH, PARCH_DARK,
                 JADE, JADE_LIGHT, RED, RED_LIGHT, SKY, INDIGO, NIGHT, WOOD, WOOD_DARK)

WIDTH, HEIGHT = 800, 1040


def _lines(x, y, lines, size=22, colour=PARCH, gap=32, **kw):
    return g(*[text(x, y + i * gap, line, size, fill=colour, **kw) for i, line in enumerate(lines)])


def _card(d, x, y, w, h, badge, name, level, faded=False):
    """An account card: its kind badge, the ninja's head, name and level."""
    face = d.lin([(0, WOOD), (1, WOOD_DARK)])
    parts = [rect(x, y, w, h, 14, fill=face, stroke=INK, stroke_width=2.5),
             rect(x + 4, y + 4, w - 8, h - 8, 11, fill="none", stroke=GOLD, stroke_width=1.2, stroke_opacity=0.7),
             badge(x + 40, y + h / 2),
             icons.ninja_head(d, x + 110, y + h / 2 + 2, 26, INDIGO if not faded else "#5b5566"),
             text(x + 150, y + h / 2 - 4, name, 24, fill=PARCH, font_weight="bold"),
             text(x + 150, y + h / 2 + 26, level, 18, fill=GOLD)]
    return g(*parts, opacity=0.45 if faded else 1)


def _social_badge(cx, cy):
    return g(rect(cx - 22, cy - 22, 44, 44, 9, fill=SKY, stroke=INK, stroke_width=2),
             icons.person(cx + 7, cy - 14, 0.7, "#c9dbff"), icons.person(cx - 5, cy - 10, 0.8, "#ffffff"))


def _device_badge(cx, cy):
    return g(rect(cx - 14, cy - 24, 28, 48, 6, fill="#3a3f4a", stroke=INK, stroke_width=2),
             rect(cx - 10, cy - 18, 20, 32, 2, fill="#8fd0ff"), circle(cx, cy + 19, 2.5, fill="#d7dde4"))


def _check(cx, cy, colour=JADE, light=JADE_LIGHT):
    return g(circle(cx, cy, 20, fill=colour, stroke=INK, stroke_width=2.5),
             path(f"M{cx - 9},{cy + 1} L{cx - 2},{cy + 8} L{cx + 10},{cy - 8}", fill="none", stroke="#ffffff",
                  stroke_width=4.5, stroke_linecap="round", stroke_linejoin="round"),
             circle(cx - 6, cy - 8, 4, fill=light, opacity=0.5))


def _cross(cx, cy):
    return g(circle(cx, cy, 20, fill=RED, stroke=INK, stroke_width=2.5),
             path(f"M{cx - 8},{cy - 8} L{cx + 8},{cy + 8} M{cx + 8},{cy - 8} L{cx - 8},{cy + 8}", stroke="#ffffff",
                  stroke_width=4.5, stroke_linecap="round"),
             circle(cx - 6, cy - 8, 4, fill=RED_LIGHT, opacity=0.5))


def _step(d, y, number, title):
    return g(circle(70, y, 24, fill=GOLD, stroke=INK, stroke_width=2.5),
             text(70, y + 9, str(number), 26, fill=INK, font_weight="bold", text_anchor="middle"),
             text(110, y + 10, title, 28, fill=GOLD_LIGHT, font_weight="bold"))


def _button(d, x, y, colours, label):
    button = lacquer_button("b", 170, 56, colours, "")
    d.define("".join(button.defs))
    return g(f'<g transform="translate({x} {y})">{button.body}</g>',
             text(x + 85, y + 33, label, 20, fill="#ffffff", font_weight="bold", text_anchor="middle"))


def merge_account():
    d = Draw()
    framed_panel(d, WIDTH, HEIGHT, radius=22, rim=11)
    d.add(text(WIDTH / 2, 78, "Linking your accounts", 36, fill=GOLD, font_weight="bold", text_anchor="middle"))
    d.add(path(f"M120,100 L{WIDTH - 120},100", stroke=GOLD, stroke_width=1.5, stroke_opacity=0.7))

    d.add(_step(d, 160, 1, "One ninja per social account"))
    d.add(_lines(60, 215, ["The social account you signed in with already",
                           "belongs to a ninja on another device."]))
    d.add(_card(d, 60, 280, 320, 110, _social_badge, "Aiko", "Level 18"))
    d.add(_card(d, 420, 280, 320, 110, _device_badge, "Kenta", "Level 4"))

    d.add(_step(d, 460, 2, "Choose who stays"))
    d.add(_lines(60, 515, ["The ninja that stays keeps its level, bag and jade.",
                           "The other one is left behind for good."]))
    d.add(_card(d, 60, 580, 320, 110, _social_badge, "Aiko", "Level 18"))
    d.add(_check(355, 600))
    d.add(_card(d, 420, 580, 320, 110, _device_badge, "Kenta", "Level 4", faded=True))
    d.add(_cross(715, 600))

    d.add(_step(d, 760, 3, "Confirm or cancel"))
    d.add(_lines(60, 815, ["Confirm links the social account to the ninja that",
                           "stays. Cancel signs you out and changes nothing."]))
    d.add(_button(d, 200, 880, BRONZE_FACE, "Confirm"))
    d.add(_button(d, 430, 880, RED_FACE, "Cancel"))
    d.add(text(WIDTH / 2, 990, "Tap outside the page to close it.", 18, fill=PARCH_DARK, text_anchor="middle",
               font_style="italic"))
    sprite = d.sprite("merge_account", WIDTH, HEIGHT)
    return svg_document(WIDTH, HEIGHT, sprite.inner())
