"""The title logo of the loading overlay: "Tessaroc" in heavy ink-brushed letters over a red
brush swash, with a gold shuriken."""
from svg import Draw, circle, el, g, path, rounded_star_path, uid, svg_document, INK, GOLD, GOLD_DARK, GOLD_LIGHT, \
    RED, RED_DARK, PARCH

WIDTH, HEIGHT = 620, 250


def brush_filter(d, seed, scale):
    """Roughens edges like a dry brush: turbulence displaces the shape's outline."""
    fid = uid("br")
    d.define(el("filter",
                el("feTurbulence", type="fractalNoise", baseFrequency="0.035 0.09", numOctaves="3", seed=str(seed),
                   result="noise")
                + el("feDisplacementMap", in_="SourceGraphic", in2="noise", scale=str(scale),
                     xChannelSelector="R", yChannelSelector="G"),
                id=fid, x="-10%", y="-20%", width="120%", height="140%"))
    return f"url(#{fid})"


def logo(language="en"):
    d = Draw()
    swash = d.lin([(0, "#ef5a36"), (0.6, RED), (1, RED_DARK)])
    d.add(path("M34,150 C70,96 190,84 330,92 C450,98 560,86 598,62 C584,112 520,150 420,168 "
               "C300,190 150,176 70,196 C50,200 30,186 34,150 Z",
               fill=swash, filter=brush_filter(d, 7, 18)))
    d.add(path("M60,176 C150,160 300,170 430,150 C500,140 560,118 590,90", fill="none", stroke="#ffb08a",
               stroke_width=3, stroke_opacity=0.5, stroke_linecap="round", filter=brush_filter(d, 3, 8)))
    letters = dict(font_family="DejaVu Serif", font_weight="bold", font_style="italic", font_size="118",
                   text_anchor="middle", x="300", y="162", letter_spacing="-2")
    fill = d.lin([(0, "#ffffff"), (0.55, PARCH), (1, GOLD)])
    rough = brush_filter(d, 11, 5)
    d.add(el("text", "Tessaroc", stroke=INK, stroke_width="16", stroke_linejoin="round", fill=INK,
             transform="translate(4,6)", opacity="0.6", filter=rough, **letters))
    d.add(el("text", "Tessaroc", stroke=GOLD, stroke_width="17", stroke_linejoin="round", fill=GOLD, filter=rough,
             **letters))
    d.add(el("text", "Tessaroc", stroke=INK, stroke_width="12", stroke_linejoin="round", fill=INK, filter=rough,
             **letters))
    d.add(el("text", "Tessaroc", fill=fill, filter=rough, **letters))
    # Shuriken in the corner of the swash.
    star = d.lin([(0, GOLD_LIGHT), (1, GOLD_DARK)])
    d.add(g(path(rounded_star_path(0, 0, 26, 8, 4, -45), fill=star, stroke=INK, stroke_width=3,
                 stroke_linejoin="round"),
            circle(0, 0, 5, fill=INK), circle(0, 0, 2.5, fill=RED),
            transform="translate(560,196) rotate(12)"))
    return svg_document(WIDTH, HEIGHT, el("defs", "".join(d.defs)) + "".join(d.parts))
