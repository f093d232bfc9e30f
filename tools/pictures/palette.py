# SPDX-License-Identifier: GPL-3.0-or-later
"""Mapping a true-colour picture onto a small fixed palette."""


def quantize_to(rgba, palette, alpha_cut=128):
    """Map an RGBA image onto `palette` (nearest colour); None = transparent."""
    w, h = rgba.size
    px = rgba.load()
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            r, g, b, a = px[x, y]
            if a < alpha_cut:
                row.append(None)
                continue
            best = min(range(len(palette)), key=lambda i: (
                (palette[i][0] - r) ** 2 * 3 + (palette[i][1] - g) ** 2 * 4
                + (palette[i][2] - b) ** 2 * 2))
            row.append(best)
        rows.append(row)
    return rows
