"""Writes movie files: SVG documents whose top-level groups are symbols (docs/movie-format.md).
A Movie collects the definitions (gradients) its drawings use and the symbols in file order."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from svg import Draw, fmt  # noqa: E402


def esc(value):
    return str(value).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def attrs(**kw):
    """Attributes in the order given; tm_x becomes tm:x and other underscores become dashes."""
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        if key.startswith("tm_"):
            name = "tm:" + key[3:].replace("_", "-")
        else:
            name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = fmt(value)
        out.append(f'{name}="{esc(value)}"')
    return (" " + " ".join(out)) if out else ""


def translate(x, y):
    return f"translate({fmt(x)} {fmt(y)})"


def shape(markup, name=None, x=None, y=None, **kw):
    """One vector shape node of everything in markup; x, y place its origin."""
    transform = translate(x, y) if x is not None else None
    return f'<g{attrs(tm_name=name, tm_kind="shape", transform=transform, **kw)}>{markup}</g>'


def container(children, name=None, x=None, y=None, transform=None, lines=False, **kw):
    """A container (a clip when tm_frames is given); lines puts each child on a line of its own."""
    if x is not None:
        transform = translate(x, y)
    inner = "\n".join([""] + list(children) + [""]) if lines else "".join(children)
    return f'<g{attrs(tm_name=name, transform=transform, **kw)}>{inner}</g>'


def field(name, x, y, w, h, text="", size=20, colour="#ffffff", align="left", bold=False):
    """A text field: a box of w x h with its top-left corner at (x, y)."""
    return (f'<text{attrs(tm_name=name, tm_field=f"{fmt(w)} {fmt(h)}", x=fmt(x), y=fmt(y), font_size=fmt(size), fill=colour, font_weight="bold" if bold else None, tm_align=align)}>'
            f"{esc(text)}</text>")


class Movie:
    """One movie file being written: its comment, shared definitions and symbols."""

    def __init__(self, comment):
        self.comment = comment
        self.defs = []
        self.symbols = []

    def draw(self):
        """A drawing context whose gradients land in this movie's definitions."""
        return Draw()

    def take(self, d):
        """Moves a drawing's definitions into the movie and returns its markup."""
        self.defs.extend(d.defs)
        d.defs = []
        markup = "".join(d.parts)
        d.parts = []
        return markup

    def symbol(self, name, children):
        body = "".join(f"\n{child}" for child in children)
        self.symbols.append((name, f'<g{attrs(id=name)}>{body}{chr(10) if body else ""}</g>'))

    def names(self):
        return [name for name, _ in self.symbols]

    def text(self):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 f"<!-- {self.comment} Written by tools/movies/make_movies.py. -->",
                 '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                 'xmlns:tm="urn:tessaroc:movie">']
        if self.defs:
            lines.append("<defs>")
            lines.extend(self.defs)
            lines.append("</defs>")
        for _, markup in self.symbols:
            lines.append(markup)
        lines.append("</svg>")
        return "\n".join(lines) + "\n"

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())
