"""Big title words and the ribbons behind them: the result titles and the rarity banners. A word is
the game font (DejaVu Sans Bold) with a two-tone fill lit from the top, a thick ink outline drawn
under the fill, a pale top edge and a soft drop shadow, so it reads over any ground."""
from svg import el, fmt, g, path, GOLD, GOLD_DARK, GOLD_LIGHT, INK


def word(d, text, cx, cy, size, stops, outline=INK, outline_width=None, spacing=2, shadow=0.45):
    """The word centred on (cx, cy) (cy is the middle of its capitals)."""
    outline_width = outline_width or size * 0.16
    fill = d.lin(stops)
    base = cy + size * 0.36
    common = dict(x=fmt(cx), y=fmt(base), font_family="DejaVu Sans", font_weight="bold", font_size=fmt(size),
                  text_anchor="middle", letter_spacing=fmt(spacing))
    parts = []
    if shadow:
        parts.append(el("text", text, fill="#000000", opacity=fmt(shadow), stroke="#000000",
                        stroke_width=fmt(outline_width), stroke_linejoin="round",
                        transform=f"translate({fmt(size * 0.04)} {fmt(size * 0.07)})", **common))
    parts.append(el("text", text, fill=outline, stroke=outline, stroke_width=fmt(outline_width),
                    stroke_linejoin="round", **common))
    parts.append(el("text", text, fill=fill, **common))
    # A thin light line along the top of the letters.
    parts.append(el("text", text, fill="none", stroke="#ffffff", stroke_width=fmt(size * 0.025),
                    stroke_opacity="0.45", transform=f"translate(0 {fmt(-size * 0.02)})", **common))
    return g(*parts)


def ribbon(d, x, y, w, h, colour, dark, trim=GOLD, fold=None):
    """A banner ribbon from x to x + w with swallow-tailed ends folded behind it."""
    fold = fold or h * 0.55
    tail = d.lin([(0, dark), (1, colour)])
    body = d.lin([(0, colour), (1, dark)], 0, 0, 0, 1)
    notch = h * 0.3
    left = (f"M{fmt(x + fold * 0.6)},{fmt(y + h * 0.25)} L{fmt(x - fold)},{fmt(y + h * 0.25)} "
            f"L{fmt(x - fold + notch)},{fmt(y + h * 0.75)} L{fmt(x - fold)},{fmt(y + h * 1.25)} "
            f"L{fmt(x + fold * 0.6)},{fmt(y + h * 1.25)} Z")
    right = (f"M{fmt(x + w - fold * 0.6)},{fmt(y + h * 0.25)} L{fmt(x + w + fold)},{fmt(y + h * 0.25)} "
             f"L{fmt(x + w + fold - notch)},{fmt(y + h * 0.75)} L{fmt(x + w + fold)},{fmt(y + h * 1.25)} "
             f"L{fmt(x + w - fold * 0.6)},{fmt(y + h * 1.25)} Z")
    return g(path(left, fill=tail, stroke=INK, stroke_width=2.2, stroke_linejoin="round"),
             path(right, fill=tail, stroke=INK, stroke_width=2.2, stroke_linejoin="round"),
             path(f"M{fmt(x)},{fmt(y + h * 0.25)} L{fmt(x + fold * 0.6)},{fmt(y + h * 1.25)} L{fmt(x + fold * 0.6)},{fmt(y + h * 0.25)} Z"
                  f" M{fmt(x + w)},{fmt(y + h * 0.25)} L{fmt(x + w - fold * 0.6)},{fmt(y + h * 1.25)} L{fmt(x + w - fold * 0.6)},{fmt(y + h * 0.25)} Z",
                  fill="#000000", opacity="0.35"),
             path(f"M{fmt(x)},{fmt(y)} L{fmt(x + w)},{fmt(y)} L{fmt(x + w)},{fmt(y + h)} L{fmt(x)},{fmt(y + h)} Z",
                  fill=body, stroke=INK, stroke_width=2.4, stroke_linejoin="round"),
             path(f"M{fmt(x + 6)},{fmt(y + 5)} L{fmt(x + w - 6)},{fmt(y + 5)} M{fmt(x + 6)},{fmt(y + h - 5)} "
                  f"L{fmt(x + w - 6)},{fmt(y + h - 5)}", stroke=trim, stroke_width=2, stroke_opacity=0.9))


GOLD_WORD = [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)]
