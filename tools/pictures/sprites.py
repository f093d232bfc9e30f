# SPDX-License-Identifier: GPL-3.0-or-later
"""The heads' sprite sheet, sprites.bmp, and the rules the game relies on.

128 x 32, 8-bit palette, stored bottom-up: four 32 x 32 frames of one hole
side by side (empty hole, peeking head, head up, head hit) on an orange
background.  check_sprites() asserts the layout rules on the written file.
"""

import struct

from PIL import Image


FRAME = 32
ORANGE = (255, 128, 0)
RED = (255, 0, 0)

# Named colours of the sprite sheet; the palette index is the list position.
SPRITE_COLOURS = [
    ("bg", ORANGE),
    ("rim", RED),
    ("pit", (0, 0, 0)),
    ("hair_line", (28, 28, 34)),
    ("hair", (72, 72, 82)),
    ("hair_hi", (118, 118, 130)),
    ("skin_line", (92, 50, 24)),
    ("skin_dark", (168, 108, 62)),
    ("skin", (206, 146, 92)),
    ("skin_hi", (230, 180, 128)),
    ("cheek", (228, 116, 88)),
    ("white", (255, 255, 255)),
    ("pupil", (16, 16, 16)),
    ("mouth", (128, 24, 32)),
    ("tongue", (236, 110, 120)),
    ("cross", (236, 0, 0)),
]
SPRITE_INDEX = {name: i for i, (name, _rgb) in enumerate(SPRITE_COLOURS)}

HOLE_TOP = 26          # first row of the hole ellipse
HOLE_FRONT = 29        # rows from here down are the hole's front lip
KNOCK_BOX = (6, 13, 24, 18)   # x0, y0, x1, y1 (inclusive) of the eye area


def hole_pixels():
    """Colour name of each pixel of the empty hole, keyed by (x, y)."""
    cx, cy, rx, ry = 16.0, 29.0, 16.0, 3.0

    def inside(x, y):
        if not (0 <= x < FRAME and 0 <= y < FRAME):
            return False
        dx = (x + 0.5 - cx) / rx
        dy = (y + 0.5 - cy) / ry
        return dx * dx + dy * dy <= 1.0

    pixels = {}
    for y in range(FRAME):
        for x in range(FRAME):
            if not inside(x, y):
                continue
            edge = any(not inside(x + ex, y + ey)
                       for ex, ey in ((-1, 0), (1, 0), (0, -1), (0, 1)))
            # The near lip is a little thicker than the far one.
            lip = y >= 30 and not inside(x, y + 2)
            pixels[(x, y)] = "rim" if edge or lip else "pit"
    return pixels


def head_pixels(knocked_out=False):
    """Colour name of each pixel of the head, in head coordinates.

    Row 0 is the crown.  The head is 22 pixels wide (x 5..26 plus ears) and
    continues downwards as far as anyone asks; callers clip it.
    """
    pixels = {}
    spans = {0: (11, 20), 1: (9, 22), 2: (8, 23), 3: (7, 24), 4: (7, 24),
             5: (6, 25)}

    def span(y):
        return spans.get(y, (6, 25))

    # Hairline: the fringe hangs to row 8..10, the sideburns to row 14.
    fringe = {9: 10, 10: 9, 11: 8, 12: 9, 13: 10, 14: 9, 15: 8,
              16: 8, 17: 9, 18: 10, 19: 9, 20: 8, 21: 9, 22: 10}

    def is_hair(x, y):
        x0, x1 = span(y)
        if y <= 7:
            return True
        if x <= x0 + 2 or x >= x1 - 2:
            return y <= 13 - (1 if x in (x0 + 2, x1 - 2) else 0)
        return y <= fringe.get(x, 8)

    for y in range(0, 40):
        x0, x1 = span(y)
        for x in range(x0, x1 + 1):
            hair = is_hair(x, y)
            outline = (x in (x0, x1) or y == 0
                       or not (span(y - 1)[0] <= x <= span(y - 1)[1]))
            if hair:
                if outline:
                    c = "hair_line"
                elif y <= 5 and 8 <= x <= 13 and (x - 8) + y in (3, 4, 5):
                    c = "hair_hi"
                elif y + 1 <= 13 and not is_hair(x, y + 1) and y >= 8:
                    c = "hair_line"   # tips of the fringe
                else:
                    c = "hair"
            else:
                if outline:
                    c = "skin_line"
                elif x >= x1 - 2 and y >= 14:
                    c = "skin_dark"
                elif is_hair(x, y - 1):
                    c = "skin_dark"   # shadow under the hair
                else:
                    c = "skin"
            pixels[(x, y)] = c

    # Ears.
    for side, (xo, xi) in (("l", (4, 5)), ("r", (27, 26))):
        for y in range(15, 21):
            if y in (15, 20):
                pixels[(xi, y)] = "skin_line"
            else:
                pixels[(xo, y)] = "skin_line"
                pixels[(xi, y)] = "skin" if side == "l" else "skin_dark"

    # Eyebrows, raised in a friendly arch.
    for x0 in (8, 19):
        for x in range(x0 + 1, x0 + 4):
            pixels[(x, 12)] = "hair_line"
        pixels[(x0, 13)] = "hair_line"
        pixels[(x0 + 4, 13)] = "hair_line"

    # Eyes, or crosses when knocked out.
    eye = ["-ww-",
           "wwww",
           "wppw",
           "wppw",
           "-ww-"]
    cross = ["c---c",
             "-c-c-",
             "--c--",
             "-c-c-",
             "c---c"]
    names = {"w": "white", "p": "pupil", "c": "cross"}
    for ex in (9, 19):
        if knocked_out:
            for dy, line in enumerate(cross):
                for dx, ch in enumerate(line):
                    if ch != "-":
                        pixels[(ex - 1 + dx, 14 + dy)] = names[ch]
        else:
            for dy, line in enumerate(eye):
                for dx, ch in enumerate(line):
                    if ch != "-":
                        pixels[(ex + dx, 14 + dy)] = names[ch]

    # Nose, cheeks, a wide open smile.
    pixels[(15, 19)] = "skin_hi"
    pixels[(15, 20)] = "skin_dark"
    pixels[(16, 20)] = "skin_dark"
    for x in (7, 8):
        pixels[(x, 20)] = "cheek"
        pixels[(x + 16, 20)] = "cheek"
    mouth = ["kkkkkkkkkk",
             "kmmmmmmmmk",
             "-kmmttmmk-",
             "--kkkkkk--"]
    names = {"k": "skin_line", "m": "mouth", "t": "tongue"}
    for dy, line in enumerate(mouth):
        for dx, ch in enumerate(line):
            if ch != "-":
                pixels[(11 + dx, 22 + dy)] = names[ch]
    return pixels


def sprite_frame(head_top, knocked_out=False):
    """One frame as a dict (x, y) -> colour name (background omitted)."""
    frame = {}
    hole = hole_pixels()
    if head_top is None:
        return dict(hole)
    # Far half of the hole, then the head, then the near lip over both.
    for (x, y), c in hole.items():
        if y < HOLE_FRONT:
            frame[(x, y)] = c
    for (x, y), c in head_pixels(knocked_out).items():
        fy = y + head_top
        if 0 <= fy < HOLE_FRONT and 0 <= x < FRAME:
            frame[(x, fy)] = c
    for (x, y), c in hole.items():
        if y >= HOLE_FRONT:
            frame[(x, y)] = c
    return frame


def make_sprites():
    frames = [sprite_frame(None), sprite_frame(15), sprite_frame(0),
              sprite_frame(0, knocked_out=True)]
    img = Image.new("P", (FRAME * 4, FRAME), SPRITE_INDEX["bg"])
    palette = []
    for _name, rgb in SPRITE_COLOURS:
        palette += list(rgb)
    palette += [0] * (768 - len(palette))       # a full 256-entry palette
    img.putpalette(palette)
    px = img.load()
    for f, frame in enumerate(frames):
        for (x, y), c in frame.items():
            px[FRAME * f + x, y] = SPRITE_INDEX[c]
    return img


def check_sprites(path):
    img = Image.open(path)
    assert img.format == "BMP" and img.mode == "P", (img.format, img.mode)
    assert img.size == (128, 32), img.size
    with open(path, "rb") as f:
        data = f.read()
    bits, = struct.unpack_from("<H", data, 28)
    height, = struct.unpack_from("<i", data, 22)
    colours, = struct.unpack_from("<I", data, 46)
    assert bits == 8 and height > 0, "must be 8-bit and stored bottom-up"
    assert colours in (0, 256), colours
    rgb = img.convert("RGB")
    px = rgb.load()

    def frame_px(f, x, y):
        return px[FRAME * f + x, y]

    def used_rows(f):
        return sorted({y for y in range(FRAME) for x in range(FRAME)
                       if frame_px(f, x, y) != ORANGE})

    # The background is orange and nothing is transparent: the corners of
    # every frame are plain orange.
    for f in range(4):
        for x, y in ((0, 0), (31, 0), (0, 25), (31, 25)):
            assert frame_px(f, x, y) == ORANGE, (f, x, y)
    assert "transparency" not in img.info

    rows = used_rows(0)
    assert rows[0] == HOLE_TOP and rows[-1] == 31, rows
    hole_colours = {frame_px(0, x, y) for x in range(FRAME)
                    for y in range(FRAME)} - {ORANGE}
    assert hole_colours == {RED, (0, 0, 0)}, hole_colours
    assert any(frame_px(0, 0, y) != ORANGE for y in range(26, 32))
    assert any(frame_px(0, 31, y) != ORANGE for y in range(26, 32))

    rows = used_rows(1)
    assert rows[0] == 15 and rows[-1] == 31, rows
    for y in range(29, 32):
        for x in range(FRAME):
            assert frame_px(1, x, y) == frame_px(0, x, y), (x, y)

    rows = used_rows(2)
    assert rows[0] == 0 and rows[-1] == 31, rows
    for y in range(29, 32):     # the near lip of the hole shows as in frame 0
        for x in range(FRAME):
            assert frame_px(2, x, y) == frame_px(0, x, y), (x, y)

    x0, y0, x1, y1 = KNOCK_BOX
    differs = False
    for y in range(FRAME):
        for x in range(FRAME):
            same = frame_px(2, x, y) == frame_px(3, x, y)
            if x0 <= x <= x1 and y0 <= y <= y1:
                differs |= not same
            else:
                assert same, "frame 3 differs outside the eye area at %r" % (
                    (x, y),)
    assert differs, "frame 3 must show the knocked-out eyes"
