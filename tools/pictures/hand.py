# SPDX-License-Identifier: GPL-3.0-or-later
"""The link pointer, hand.ico: a pointing hand at 32 x 32 and 16 x 16."""

from .common import grid_from_art
from .icofile import dib_4bpp


HAND_PALETTE = [(0, 0, 0), (255, 255, 255), (200, 200, 206), (132, 132, 140)]
HAND_KEYS = {".": None, "K": 0, "W": 1, "g": 2, "G": 3}
HAND_HOTSPOT = (10, 1)

HAND_32 = [
    "................................",
    ".........KKKK...................",
    "........KWWWWK..................",
    "........KWWWgK..................",
    "........KWWWgK..................",
    "........KWWWgK..................",
    "........KWWWgK..................",
    "........KWWWgK..................",
    "........KWWWgK..................",
    "........KWWWgKKKK...............",
    "........KWWWgKWWWKKKK...........",
    "........KWWWgKWWgKWWWK..........",
    "........KWWWgKWWgKWWgKKKK.......",
    "........KWWWgKWWgKWWgKWWWK......",
    "....KK..KWWWgKWWgKWWgKWWgK......",
    "...KWWK.KWWWgKWWgKWWgKWWgK......",
    "...KWWgKKWWWgKWWgKWWgKWWgK......",
    "...KWWWgKWWWgKWWgKWWgKWWgK......",
    "...KWWWWgWWWWgWWWgWWWgWWgK......",
    "....KWWWWWWWWWWWWWWWWWWWgK......",
    "....KWWWWWWWWWWWWWWWWWWWgK......",
    ".....KWWWWWWWWWWWWWWWWWggK......",
    "......KWWWWWWWWWWWWWWWWWgK......",
    ".......KWWWWWWWWWWWWWWWgK.......",
    "........KgggggggggggggggK.......",
    "........KKKKKKKKKKKKKKKKK.......",
    "........KWWWWWWWWWWWWWWgK.......",
    "........KWWWWWWWWWWWWWWgK.......",
    "........KGGGGGGGGGGGGGGGK.......",
    "........KKKKKKKKKKKKKKKKK.......",
    "................................",
    "................................",
]

HAND_16 = [
    "....KK..........",
    "...KWWK.........",
    "...KWgK.........",
    "...KWgKKK.......",
    "...KWgKWgKKK....",
    "...KWgKWgKWgK...",
    ".KKKWgKWgKWgK...",
    "KWWKWWWWWWWgK...",
    "KWWgWWWWWWWgK...",
    ".KWWWWWWWWWgK...",
    "..KWWWWWWWWgK...",
    "...KggggggggK...",
    "...KKKKKKKKKK...",
    "...KWWWWWWWgK...",
    "...KKKKKKKKKK...",
    "................",
]


def make_hand():
    big = grid_from_art(HAND_32, HAND_KEYS)
    small = grid_from_art(HAND_16, HAND_KEYS)
    assert len(big) == 32 and len(big[0]) == 32
    assert len(small) == 16 and len(small[0]) == 16
    hx, hy = HAND_HOTSPOT
    # The hot spot is the outline pixel at the very tip of the finger.
    assert big[hy][hx] == HAND_KEYS["K"]
    assert all(big[y][x] is None for y in range(hy) for x in range(32))
    return [dib_4bpp(big, HAND_PALETTE), dib_4bpp(small, HAND_PALETTE)]
