# SPDX-License-Identifier: GPL-3.0-or-later
"""The face of the window's buttons, button.jpg (61 x 27)."""

from PIL import Image, ImageDraw, ImageFilter

from .common import mix


def make_button():
    w, h, s = 61, 27, 8
    big = Image.new("RGB", (w * s, h * s), (0, 0, 0))
    # Vertical gradient, light at the top.
    grad = Image.new("RGB", big.size)
    gd = ImageDraw.Draw(grad)
    top, bottom = (252, 252, 252), (128, 128, 134)
    for y in range(big.size[1]):
        t = y / (big.size[1] - 1)
        gd.line([(0, y), (big.size[0], y)], fill=mix(top, bottom, t ** 1.5))
    mask = Image.new("L", big.size, 0)
    md = ImageDraw.Draw(mask)
    md.ellipse([0.5 * s, 0.5 * s, (w - 0.5) * s, (h - 0.5) * s], fill=255)
    # A darker border ring.
    ring = Image.new("L", big.size, 0)
    rd = ImageDraw.Draw(ring)
    rd.ellipse([0.5 * s, 0.5 * s, (w - 0.5) * s, (h - 0.5) * s], fill=255)
    rd.ellipse([1.6 * s, 1.6 * s, (w - 1.6) * s, (h - 1.6) * s], fill=0)
    big.paste(grad, (0, 0), mask)
    big.paste((88, 88, 96), (0, 0), ring)
    # Soft sheen near the top edge.
    sheen = Image.new("L", big.size, 0)
    sd = ImageDraw.Draw(sheen)
    sd.ellipse([9 * s, 2.4 * s, (w - 9) * s, 9 * s], fill=150)
    sheen = sheen.filter(ImageFilter.GaussianBlur(1.5 * s))
    big.paste((255, 255, 255), (0, 0), sheen)
    return big.resize((w, h), Image.LANCZOS)
