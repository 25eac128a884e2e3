"""Back gear icons (the "back" sheets): what is worn on the back lies on the diagonal from bottom
left to top right, its shoulder strap across it: a lacquered case for scrolls with metal end caps
and a scroll's paper showing at the open end. The lacquer comes from the record, the metal and the
finish from its rarity."""
from icon_kit import C, OUTLINE, SIZE, THIN, darker, finish_words, fittings, glow, lighter, rng, sparkles
from svg import Draw, g, path, rect, INK, INDIGO, JADE_DARK, PARCH, PARCH_DARK, RED, RED_DARK, WOOD, \
    WOOD_LIGHT

# Not wood: the strap is leather-brown.
LACQUERS = [RED, RED_DARK, INDIGO, JADE_DARK]


def _strap():
    """The shoulder strap, behind the gear: leather across the other diagonal."""
    return g(path("M10,16 C22,30 40,38 54,50", fill="none", stroke=INK, stroke_width=7, stroke_linecap="round"),
             path("M10,16 C22,30 40,38 54,50", fill="none", stroke=WOOD_LIGHT, stroke_width=4,
                  stroke_linecap="round"),
             path("M12,19 C24,31 40,39 52,49", fill="none", stroke=WOOD, stroke_width=1, stroke_dasharray="2 2"))


def scroll_case(d, lacquer, rarity):
    light, mid, dark = fittings(rarity)
    body = d.lin([(0, lighter(lacquer, 0.35)), (0.5, lacquer), (1, darker(lacquer, 0.4))], x1=0, y1=0, x2=1, y2=0)
    cap = d.lin([(0, light), (0.5, mid), (1, dark)], x1=0, y1=0, x2=1, y2=0)
    # Drawn upright around the origin (open end up), then laid on the diagonal.
    tube = g(rect(-7.5, -22, 15, 46, 3, fill=body, **OUTLINE),
             path("M-3.5,-18 V19", stroke=lighter(lacquer, 0.6), stroke_width=2, stroke_opacity=0.75,
                  stroke_linecap="round"),
             rect(-9, 18, 18, 7, 2.5, fill=cap, **OUTLINE),
             rect(-8.5, 0, 17, 4, 1, fill=cap, **THIN),
             path("M-4,-22 C-4,-33 4,-33 4,-22 Z", fill=PARCH, **THIN),
             path("M-1.5,-23 C-1.5,-29 1.5,-29 1.5,-23", fill="none", stroke=PARCH_DARK, stroke_width=1.2),
             path("M0,-30 C5,-33 8,-31 9,-27", fill="none", stroke=INK, stroke_width=3.2, stroke_linecap="round"),
             path("M0,-30 C5,-33 8,-31 9,-27", fill="none", stroke=RED, stroke_width=1.6, stroke_linecap="round"),
             rect(-9, -25, 18, 6, 2, fill=cap, **THIN))
    return g(tube, transform=f"translate({C},{C + 1}) rotate(40)")


def back_icon(record):
    name, rarity = record["name"], int(record.get("rarity", 1))
    lacquer = LACQUERS[rng(record["icon"], name).randrange(len(LACQUERS))]
    d = Draw()
    d.add(glow(d, rarity))
    d.add(_strap())
    d.add(scroll_case(d, lacquer, rarity))
    d.add(sparkles(rarity))
    return d.sprite(record["icon"], SIZE, SIZE, f"{name}: a lacquered scroll case on its strap, {finish_words(rarity)}")
