"""Small helpers for writing the game's pictures as SVG: the palette, element builders, gradients
and unique ids, and the Sprite record that the atlas packer places on a page."""
from dataclasses import dataclass, field
import math

# The warm village palette every picture draws from.
INK = "#2b1a10"
INK_SOFT = "#4a3120"
WOOD_DARK = "#4a2c17"
WOOD = "#7b4a26"
WOOD_LIGHT = "#b07a42"
PARCH = "#f4e4c1"
PARCH_DARK = "#dcc390"
GOLD = "#f2c443"
GOLD_DARK = "#a8741a"
GOLD_LIGHT = "#fff0a8"
RED = "#d9472d"
RED_DARK = "#8c2215"
RED_LIGHT = "#ff8a62"
JADE = "#35b57b"
JADE_DARK = "#176648"
JADE_LIGHT = "#9af0c3"
INDIGO = "#34477a"
INDIGO_DARK = "#1c2647"
SKY = "#5aa2e0"
SKY_DARK = "#245f9a"
NIGHT = "#3a281c"
NIGHT_DARK = "#1f140d"
SILVER = "#d7dde4"
SILVER_DARK = "#7e8894"
BRONZE = "#d08a4e"
BRONZE_DARK = "#7a4420"
WHITE = "#ffffff"
# The village hub in the evening: its sky and hills, the forest by the gate, plaster, roof tiles,
# packed earth, the sand of the training ground, stone, lit paper and lantern light.
EVENING_SKY_TOP = "#22204a"
EVENING_SKY = "#4e3868"
EVENING_SKY_ROSE = "#a8586a"
EVENING_SKY_GLOW = "#f0a060"
EVENING_HILL_FAR = "#7a4f72"
EVENING_HILL = "#56405e"
EVENING_FOREST = "#2f4a3a"
EVENING_FOREST_DARK = "#1f3328"
PLASTER = "#efe0c4"
PLASTER_SHADE = "#c9b08a"
ROOF_TILE = "#5a4a5e"
ROOF_TILE_LIGHT = "#8a7a94"
ROOF_TILE_DARK = "#33283a"
EARTH = "#8a6446"
EARTH_LIGHT = "#c8925a"
EARTH_DARK = "#5a3e2c"
SAND = "#cba674"
SAND_DARK = "#967248"
STONE = "#a69c92"
STONE_DARK = "#6e655e"
PAPER_LIT = "#ffe6a8"
LANTERN_GLOW = "#ffc870"
MOON_LIGHT = "#fff4d6"
STRAW = "#e8c66a"
STRAW_DARK = "#a88a3a"
# Battle effects and creatures: the elements the village palette has no colour for.
VIOLET_DARK = "#3f1f66"
VIOLET = "#8a4fd8"
VIOLET_LIGHT = "#d6b8ff"
CYAN = "#5fe0e6"
CYAN_LIGHT = "#cffcff"
ORANGE = "#f08a2a"
ORANGE_LIGHT = "#ffc46b"
POISON = "#9ad03a"
SHADOW = "#231733"
BONE = "#f1ead8"
PINK_DARK = "#b0406e"
PINK = "#ff8ac0"
PINK_LIGHT = "#ffd6ea"
SMOKE_DARK = "#6d6660"
SMOKE = "#b9b4ae"
SMOKE_LIGHT = "#ece8e4"
SPIRIT = "#7fa8ff"
SPIRIT_LIGHT = "#cfe0ff"
YELLOW = "#ffe04a"
# Colours of the icon sheets: spirit, skin, hair, metal and cloth tones.
TEAL = "#2fb39a"
TEAL_DARK = "#125e52"
TEAL_LIGHT = "#a6f2e0"
ORANGE_DARK = "#9a4a0c"
SKIN = "#f6d2ac"
SKIN_DARK = "#d49a6c"
STEEL = "#c9d2dc"
STEEL_DARK = "#6c7886"
IRON = "#8f8a84"
IRON_DARK = "#4f4a45"
RUST = "#a8552a"
RUST_DARK = "#5e2a12"
BONE_DARK = "#b3a688"
FUR = "#9aa0a8"
FUR_DARK = "#545b66"
HAIR_BLACK = "#2c2530"
HAIR_BROWN = "#7a4a2a"
HAIR_BLOND = "#f0cf6a"
HAIR_RED = "#c8442a"
HAIR_SILVER = "#d8dde6"
HAIR_BLUE = "#3f6fd1"
HAIR_PINK = "#f08ab8"
HAIR_GREEN = "#3f9d57"
POISON_DARK = "#3f6a12"
SHADOW_DARK = "#1a1228"
# The village at dusk (the title scene and story backdrop): sky from the top down to the glow at
# the horizon, three depths of hills, the silhouettes in front, and the light of its lanterns.
DUSK_SKY_TOP = "#1b1836"
DUSK_SKY = "#46305a"
DUSK_SKY_ROSE = "#97505c"
DUSK_SKY_GLOW = "#e0955a"
DUSK_HILL_FAR = "#6a3f5c"
DUSK_HILL = "#4a2b45"
DUSK_HILL_NEAR = "#33203a"
DUSK_SILHOUETTE = "#1f1424"
DUSK_GROUND = "#140d18"
MOON = "#fff3d0"
LANTERN = "#ffb85c"
LANTERN_RED = "#e0523a"
BLOSSOM = "#f7a9c8"
BLOSSOM_LIGHT = "#ffd9e8"

_next_id = [0]


def uid(stem="d"):
    """A document-wide unique id, so defs of many sprites can share one page."""
    _next_id[0] += 1
    return f"{stem}{_next_id[0]}"


def _attrs(kw):
    parts = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = fmt(value)
        parts.append(f'{name}="{value}"')
    return " ".join(parts)


def fmt(v):
    """A number written short: 3 decimals at most, no trailing zeros."""
    text = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def el(tag, content=None, **kw):
    a = _attrs(kw)
    head = f"<{tag} {a}" if a else f"<{tag}"
    if content is None:
        return head + "/>"
    return f"{head}>{content}</{tag}>"


def g(*children, **kw):
    return el("g", "".join(children), **kw)


def rect(x, y, w, h, r=0, **kw):
    return el("rect", x=fmt(x), y=fmt(y), width=fmt(w), height=fmt(h), rx=fmt(r) if r else None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=fmt(cx), cy=fmt(cy), r=fmt(r), **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=fmt(cx), cy=fmt(cy), rx=fmt(rx), ry=fmt(ry), **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=fmt(x1), y1=fmt(y1), x2=fmt(x2), y2=fmt(y2), **kw)


def poly(points, **kw):
    return el("polygon", points=" ".join(f"{fmt(x)},{fmt(y)}" for x, y in points), **kw)


def polyline(points, **kw):
    return el("polyline", points=" ".join(f"{fmt(x)},{fmt(y)}" for x, y in points), **kw)


def text(x, y, content, size, **kw):
    kw.setdefault("font_family", "DejaVu Sans")
    return el("text", content, x=fmt(x), y=fmt(y), font_size=fmt(size), **kw)


def linear(stops, x1=0, y1=0, x2=0, y2=1, units=None):
    """A linear gradient; returns (defs markup, url reference). stops: (offset, colour[, opacity])."""
    gid = uid("lg")
    body = "".join(
        el("stop", offset=fmt(s[0]), stop_color=s[1], stop_opacity=fmt(s[2]) if len(s) > 2 else None)
        for s in stops)
    d = el("linearGradient", body, id=gid, x1=fmt(x1), y1=fmt(y1), x2=fmt(x2), y2=fmt(y2),
           gradientUnits=units)
    return d, f"url(#{gid})"


def radial(stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
    gid = uid("rg")
    body = "".join(
        el("stop", offset=fmt(s[0]), stop_color=s[1], stop_opacity=fmt(s[2]) if len(s) > 2 else None)
        for s in stops)
    d = el("radialGradient", body, id=gid, cx=fmt(cx), cy=fmt(cy), r=fmt(r),
           fx=fmt(fx) if fx is not None else None, fy=fmt(fy) if fy is not None else None,
           gradientUnits=units)
    return d, f"url(#{gid})"


def clip(shape):
    """A clip path from one shape; returns (defs markup, url reference)."""
    cid = uid("cp")
    return el("clipPath", shape, id=cid), f"url(#{cid})"


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star_path(cx, cy, outer, inner, n=4, rotation=-90):
    pts = star_points(cx, cy, outer, inner, n, rotation)
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + " Z"


@dataclass
class Sprite:
    """One picture of an atlas: its texture name, pixel size and SVG markup (defs and body)."""
    name: str
    width: int
    height: int
    body: str
    defs: list = field(default_factory=list)
    description: str = ""

    def document(self):
        """The sprite alone as a standalone SVG document."""
        return svg_document(self.width, self.height, self.inner())

    def inner(self):
        return el("defs", "".join(self.defs)) + self.body


def svg_document(width, height, content):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">{content}</svg>\n')


class Draw:
    """Collects defs and body markup while a sprite is drawn."""

    def __init__(self):
        self.defs = []
        self.parts = []

    def add(self, *markup):
        self.parts.extend(markup)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        d, ref = linear(stops, x1, y1, x2, y2, units)
        self.defs.append(d)
        return ref

    def rad(self, stops, **kw):
        d, ref = radial(stops, **kw)
        self.defs.append(d)
        return ref

    def clip(self, shape):
        d, ref = clip(shape)
        self.defs.append(d)
        return ref

    def define(self, markup):
        self.defs.append(markup)

    def sprite(self, name, width, height, description=""):
        return Sprite(name, width, height, "".join(self.parts), list(self.defs), description)


def smooth(points):
    """A path through the points with Catmull-Rom curves (no closing)."""
    d = f"M{fmt(points[0][0])},{fmt(points[0][1])}"
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}"
    return d
