"""The plain banner picture that stands in for adverts when they are switched on."""

from svg import linear, rect, svg_document, text

WIDTH, HEIGHT = 640, 100


def banner():
    defs, fill = linear([(0, "#3b2a4f"), (1, "#1f1630")])
    body = (
        f"<defs>{defs}</defs>"
        + rect(0, 0, WIDTH, HEIGHT, 0, fill=fill)
        + rect(4, 4, WIDTH - 8, HEIGHT - 8, 10, fill="none", stroke="#f8d00c", stroke_width=4)
        + text(WIDTH / 2, 64, "Tessaroc  \u2022  new quests every day", 29, fill="#ffffff",
               text_anchor="middle", font_weight="bold")
    )
    return svg_document(WIDTH, HEIGHT, body)
