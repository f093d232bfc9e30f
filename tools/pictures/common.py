# SPDX-License-Identifier: GPL-3.0-or-later
"""Small helpers the drawings share: colour blending and character art."""

from PIL import Image


class ToolError(Exception):
    """Something the generator needs is missing; the message says what."""


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Blend two RGB tuples, t = 0 gives c1, t = 1 gives c2."""
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))


def grid_from_art(art, keys):
    """Turn a list of equal-length strings into rows of palette indices.

    `keys` maps each character to an index; None marks a transparent pixel.
    """
    width = len(art[0])
    rows = []
    for line in art:
        assert len(line) == width, "ragged art row: %r" % line
        rows.append([keys[ch] for ch in line])
    return rows


def rgba_from_rows(rows, palette):
    """RGBA picture of palette-index rows (None = transparent)."""
    h, w = len(rows), len(rows[0])
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y, row in enumerate(rows):
        for x, idx in enumerate(row):
            px[x, y] = (0, 0, 0, 0) if idx is None else palette[idx] + (255,)
    return img
