#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw every picture the game uses and write them into assets/.

Run with the system Python (Pillow from python3-pil, standard library
otherwise):

    /usr/bin/python3 tools/make_pictures.py            # writes into assets/
    /usr/bin/python3 tools/make_pictures.py -o OUTDIR

Everything is drawn from code, so the outputs can be rebuilt at any time.
The layout rules the program relies on (sprite rows, which frame pixels may
change, sizes) are checked here with asserts, so a clean run proves them.

Outputs:
    sprites.bmp   128 x 32, 8-bit palette: four 32 x 32 frames of one hole
    button.jpg    61 x 27 button face
    burrowix.ico  game icon, 32 x 32 true colour + 32 x 32 16 colours
    burrowix.png  256 x 256 version of the game icon (desktop entry)
    about.jpg     394 x 408 background of the About dialog
    hand.ico      link pointer, 32 x 32 + 16 x 16, 16 colours each
"""

import argparse
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(
    __file__))), "assets")
OUT_DIR = ASSETS


def out_path(name):
    return os.path.join(OUT_DIR, name)


# ---------------------------------------------------------------------------
# Small helpers
# ---------------------------------------------------------------------------

def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Blend two RGB tuples, t = 0 gives c1, t = 1 gives c2."""
    return tuple(int(round(lerp(a, b, t))) for a, b in zip(c1, c2))


def find_font(names, size):
    """First TrueType font found among `names`, or None."""
    dirs = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype",
            "/usr/share/fonts"]
    for name in names:
        for d in dirs:
            for root, _subdirs, files in os.walk(d):
                if name in files:
                    return ImageFont.truetype(os.path.join(root, name), size)
    return None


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


# ---------------------------------------------------------------------------
# ICO container
# ---------------------------------------------------------------------------

def _and_mask_bytes(opaque_rows):
    """1-bit AND mask, bottom-up, rows padded to 4 bytes; 1 = transparent."""
    w = len(opaque_rows[0])
    stride = ((w + 31) // 32) * 4
    out = bytearray()
    for row in reversed(opaque_rows):
        line = bytearray(stride)
        for x, opaque in enumerate(row):
            if not opaque:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def dib_4bpp(index_rows, palette):
    """Icon image: 16-colour palette, 4-bit XOR bitmap and AND mask.

    `index_rows` holds palette indices, None for transparent pixels.
    """
    assert len(palette) <= 16
    palette = list(palette) + [(0, 0, 0)] * (16 - len(palette))
    h = len(index_rows)
    w = len(index_rows[0])
    stride = ((w * 4 + 31) // 32) * 4
    xor = bytearray()
    for row in reversed(index_rows):
        line = bytearray(stride)
        for x, idx in enumerate(row):
            v = 0 if idx is None else idx
            assert 0 <= v < 16
            if x % 2 == 0:
                line[x // 2] |= v << 4
            else:
                line[x // 2] |= v
        xor += line
    mask = _and_mask_bytes([[idx is not None for idx in row]
                            for row in index_rows])
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    return w, h, 16, 4, header + pal + bytes(xor) + mask


def dib_32bpp(rgba):
    """Icon image: 32-bit BGRA XOR bitmap plus an AND mask from the alpha."""
    w, h = rgba.size
    px = rgba.load()
    xor = bytearray()
    for y in reversed(range(h)):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    mask = _and_mask_bytes([[px[x, y][3] >= 128 for x in range(w)]
                            for y in range(h)])
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return w, h, 0, 32, header + bytes(xor) + mask


def write_ico(path, images):
    """Write an ICO file from (width, height, colours, bpp, dib) tuples."""
    count = len(images)
    offset = 6 + 16 * count
    head = struct.pack("<HHH", 0, 1, count)
    entries = b""
    body = b""
    for w, h, colours, bpp, dib in images:
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, colours % 256, 0,
                               1, bpp, len(dib), offset + len(body))
        body += dib
    with open(path, "wb") as f:
        f.write(head + entries + body)


def read_ico_entries(path):
    """(width, height, bpp) of each image listed in an ICO file."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert reserved == 0 and kind == 1
    result = []
    for i in range(count):
        w, h, _c, _r, _p, _bpp, size, off = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        hdr = struct.unpack_from("<IiiHH", data, off)
        assert hdr[0] == 40 and off + size <= len(data)
        assert hdr[1] == (w or 256) and hdr[2] == 2 * (h or 256)
        result.append((w or 256, h or 256, hdr[4]))
    return result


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


# ---------------------------------------------------------------------------
# Sprite sheet
# ---------------------------------------------------------------------------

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


# ---------------------------------------------------------------------------
# Button face
# ---------------------------------------------------------------------------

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


# ---------------------------------------------------------------------------
# Game icon
# ---------------------------------------------------------------------------

ICON_COLOURS = {
    "outline": (58, 32, 16),
    "brown_dark": (128, 72, 34),
    "brown": (172, 106, 52),
    "brown_hi": (212, 150, 88),
    "white": (255, 255, 255),
    "pupil": (0, 0, 0),
    "pit": (14, 22, 70),
    "rim": (36, 92, 220),
    "rim_hi": (120, 176, 255),
    "rim_dark": (20, 52, 150),
}


def draw_icon(scale):
    """The game icon on a 32-unit grid, drawn at `scale` pixels per unit."""
    s = scale
    size = 32 * s
    C = ICON_COLOURS

    def box(x0, y0, x1, y1):
        return [x0 * s, y0 * s, x1 * s, y1 * s]

    lw = max(1, int(round(1.2 * s)))
    rim_box = box(1, 21.6, 31, 31.4)
    pit_box = box(2.8, 23.0, 29.2, 30.0)
    lip_y = 26.5               # the near lip of the hole starts below this

    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # Hole: rim and dark pit, with a darker inner wall at the back.
    d.ellipse(rim_box, fill=C["rim"])
    d.ellipse(pit_box, fill=C["pit"])
    d.arc(pit_box, 180, 360, fill=C["rim_dark"], width=max(1, int(0.9 * s)))

    # Head: a dome with straight sides, continuing down into the hole.
    hx0, hx1, top = 7, 25, 3.2
    head = Image.new("L", img.size, 0)
    hd = ImageDraw.Draw(head)
    hd.ellipse(box(hx0, top, hx1, top + 18), fill=255)
    hd.rectangle(box(hx0, top + 9, hx1, 34), fill=255)
    inner = head.filter(ImageFilter.MinFilter(2 * (lw // 2) + 1))
    shade = Image.new("RGBA", img.size, C["brown"] + (255,))
    sd = ImageDraw.Draw(shade)
    sd.ellipse(box(hx0 + 9, top + 3, hx1 + 7, 44), fill=C["brown_dark"])
    sd.ellipse(box(hx0 + 2.2, top + 1.8, hx0 + 7.2, top + 6.2),
               fill=C["brown_hi"])
    face = Image.new("RGBA", img.size, C["outline"] + (255,))
    face.paste(shade, (0, 0), inner)
    fd = ImageDraw.Draw(face)
    # Frowning eyebrows: thick strokes sloping down towards the nose.
    bw = int(round(2.2 * s))
    fd.line([(9.0 * s, 10.2 * s), (15.0 * s, 13.2 * s)], fill=C["outline"],
            width=bw)
    fd.line([(23.0 * s, 10.2 * s), (17.0 * s, 13.2 * s)], fill=C["outline"],
            width=bw)
    # Eyes, glaring a little towards the middle.
    for ex, look in ((9.2, 2.4), (17.8, 1.2)):
        fd.ellipse(box(ex, 13.2, ex + 5, 19.2), fill=C["outline"])
        fd.ellipse(box(ex + 0.8, 14.0, ex + 4.2, 18.4), fill=C["white"])
        fd.ellipse(box(ex + look, 15.0, ex + look + 1.8, 18.0),
                   fill=C["pupil"])
    # A stubborn little mouth and a shadow where the head meets the hole.
    fd.line([(13 * s, 22.6 * s), (16 * s, 21.6 * s), (19 * s, 22.6 * s)],
            fill=C["outline"], width=int(round(1.2 * s)), joint="curve")
    fd.rectangle(box(0, 25.2, 32, 34), fill=C["brown_dark"])
    fd.rectangle(box(0, 26.4, 32, 34), fill=C["pit"])
    face.putalpha(head)

    # Only the part of the head in front of the hole's back wall shows:
    # above the lip line, or inside the pit.
    show = Image.new("L", img.size, 0)
    shd = ImageDraw.Draw(show)
    shd.rectangle(box(0, 0, 32, lip_y), fill=255)
    shd.ellipse(pit_box, fill=255)
    face.putalpha(ImageChops.multiply(head, show))
    img.alpha_composite(face)

    # Near lip of the hole, over the head.
    lip = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ld = ImageDraw.Draw(lip)
    ld.ellipse(rim_box, fill=C["rim"])
    ld.ellipse(pit_box, fill=(0, 0, 0, 0))
    ld.rectangle(box(0, 0, 32, lip_y), fill=(0, 0, 0, 0))
    ld.arc(box(1.9, 22.6, 30.1, 30.8), 25, 155, fill=C["rim_hi"],
           width=max(1, int(0.8 * s)))
    img.alpha_composite(lip)
    return img


# ---------------------------------------------------------------------------
# About picture
# ---------------------------------------------------------------------------

ABOUT_SIZE = (394, 408)


def soft_ellipse(size, bbox, blur):
    """L-mode mask with a blurred ellipse."""
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).ellipse(bbox, fill=255)
    return m.filter(ImageFilter.GaussianBlur(blur)) if blur else m


def draw_glyphs(layer, text, centre, size, colour):
    """Draw `text` centred on `centre` into the RGBA `layer`.

    Uses DejaVu Sans Bold when the machine has it, otherwise a plain
    stroked fallback drawn by hand.
    """
    font = find_font(["DejaVuSans-Bold.ttf", "DejaVuSans.ttf",
                      "FreeSansBold.ttf", "LiberationSans-Bold.ttf"], size)
    if font is not None:
        x0, y0, x1, y1 = font.getbbox(text)
        tile = Image.new("L", (x1 - x0 + 8, y1 - y0 + 8), 0)
        ImageDraw.Draw(tile).text((4 - x0, 4 - y0), text, font=font,
                                  fill=255)
    else:
        tile = fallback_glyphs(text, size)
    cx, cy = centre
    pos = (int(round(cx - tile.size[0] / 2)), int(round(cy - tile.size[1] / 2)))
    ink = Image.new("RGBA", tile.size, colour)
    ink.putalpha(ImageChops.multiply(tile, Image.new("L", tile.size,
                                                       colour[3])))
    layer.alpha_composite(ink, pos)


def fallback_glyphs(text, size):
    """Very plain strokes for the few characters of the face."""
    w = int(size * 0.62)
    tile = Image.new("L", (w * len(text) + 8, size + 8), 0)
    d = ImageDraw.Draw(tile)
    lw = max(2, size // 9)
    for i, ch in enumerate(text):
        x0, y0, x1, y1 = 4 + i * w, 4, 4 + (i + 1) * w - lw, 4 + size
        if ch == "/":
            d.line([(x0, y1), (x1, y0)], fill=255, width=lw)
        elif ch == "\\":
            d.line([(x0, y0), (x1, y1)], fill=255, width=lw)
        elif ch == "_":
            d.line([(x0, y1 - lw), (x1 + lw, y1 - lw)], fill=255, width=lw)
        elif ch == "(":
            d.arc([x0 + w // 3, y0, x1 + w, y1], 100, 260, fill=255, width=lw)
        elif ch == ")":
            d.arc([x0 - w, y0, x1 - w // 3, y1], -80, 80, fill=255, width=lw)
        elif ch == "@":
            d.ellipse([x0, y0 + size // 6, x1, y1], outline=255, width=lw)
            d.ellipse([x0 + w // 3, y0 + size // 3, x1 - w // 4,
                       y1 - size // 5], outline=255, width=lw)
        elif ch == "6":
            d.ellipse([x0, y0 + size // 3, x1, y1], outline=255, width=lw)
            d.arc([x0, y0, x1 + w // 2, y1 + size // 2], 180, 270, fill=255,
                  width=lw)
    return tile


def make_about():
    w, h = ABOUT_SIZE
    s = 2                                   # drawn at twice the size
    W, H = w * s, h * s

    def S(*v):
        return [int(round(c * s)) for c in v]

    rng = random.Random(1729)
    bg_top, bg_bottom = (238, 249, 232), (204, 233, 196)
    img = Image.new("RGBA", (W, H))
    d = ImageDraw.Draw(img)
    for y in range(H):
        d.line([(0, y), (W, y)], fill=mix(bg_top, bg_bottom, y / (H - 1)))

    # Two small, pale clouds in the corners the dialog's texts leave free.
    clouds = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    cd = ImageDraw.Draw(clouds)
    for cx, cy, k in ((46, 24, 1.0), (358, 92, 0.85)):
        for dx, dy, r in ((-18, 4, 10), (-4, -4, 14), (12, 2, 11),
                          (24, 6, 8), (0, 8, 10)):
            cd.ellipse(S(cx + (dx - r) * k, cy + (dy - r) * k,
                         cx + (dx + r) * k, cy + (dy + r) * k),
                       fill=(255, 255, 255, 150))
    img.alpha_composite(clouds.filter(ImageFilter.GaussianBlur(1.2 * s)))

    # The hole: an earthy ring around a dark pit.
    hcx, hcy, hrx, hry = 197, 368, 184, 32
    pit = [hcx - hrx + 16, hcy - hry + 8, hcx + hrx - 16, hcy + hry - 14]
    mound = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    md = ImageDraw.Draw(mound)
    md.ellipse(S(hcx - hrx - 8, hcy - hry - 10, hcx + hrx + 8,
                 hcy + hry + 16), fill=(150, 190, 128, 120))
    img.alpha_composite(mound.filter(ImageFilter.GaussianBlur(6 * s)))
    d.ellipse(S(hcx - hrx, hcy - hry, hcx + hrx, hcy + hry),
              fill=(160, 118, 84))
    d.ellipse(S(hcx - hrx + 6, hcy - hry + 4, hcx + hrx - 6, hcy + hry - 1),
              fill=(128, 90, 62))
    d.ellipse(S(*pit), fill=(44, 32, 30))
    d.ellipse(S(pit[0] + 10, pit[1] + 10, pit[2] - 10, pit[3] + 6),
              fill=(24, 18, 18))

    # The head: a big pink dome rising out of the pit.
    top, base, rx = 148, hcy, 132
    head = Image.new("L", (W, H), 0)
    hd = ImageDraw.Draw(head)
    # A rounded dome: a superellipse, fuller in the shoulders than an egg.
    outline_pts = []
    for i in range(181):
        a = math.pi * i / 180
        c, sn = math.cos(a), math.sin(a)
        x = hcx + rx * math.copysign(abs(c) ** (2 / 2.6), c)
        y = base - (base - top) * abs(sn) ** (2 / 2.6)
        outline_pts.append((x, y))
    outline_pts += [(hcx - rx, h + 10), (hcx + rx, h + 10)]
    hd.polygon([(x * s, y * s) for x, y in outline_pts], fill=255)
    hx0, hx1 = hcx - rx, hcx + rx
    # It only shows above the near lip, or inside the pit.
    show = Image.new("L", (W, H), 0)
    sd = ImageDraw.Draw(show)
    sd.rectangle(S(0, 0, w, hcy + 2), fill=255)
    sd.ellipse(S(*pit), fill=255)
    head = ImageChops.multiply(head, show)

    skin = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    kd = ImageDraw.Draw(skin)
    light, deep = (253, 232, 236), (246, 190, 202)
    for y in range(H):
        t = min(1.0, max(0.0, (y / s - top) / (hcy - top)))
        kd.line([(0, y), (W, y)], fill=mix(light, deep, t ** 1.4) + (255,))
    # Soft shading down the right side, a highlight on the crown.
    shade = soft_ellipse((W, H), S(hx0 + 150, top + 20, hx1 + 90, h + 200),
                         26 * s)
    skin.paste((232, 160, 178), (0, 0), ImageChops.multiply(
        shade, Image.new("L", (W, H), 120)))
    hi = soft_ellipse((W, H), S(hx0 + 40, top + 16, hx0 + 120, top + 56),
                      10 * s)
    skin.paste((255, 250, 250), (0, 0), ImageChops.multiply(
        hi, Image.new("L", (W, H), 170)))
    # Rosy cheeks.
    for cx in (122, 272):
        cheek = soft_ellipse((W, H), S(cx - 26, 266, cx + 26, 300), 8 * s)
        skin.paste((244, 150, 170), (0, 0), ImageChops.multiply(
            cheek, Image.new("L", (W, H), 150)))
    # Shadow where the head sinks into the pit.
    sink = Image.new("L", (W, H), 0)
    ImageDraw.Draw(sink).rectangle(S(0, hcy - 4, w, h), fill=200)
    skin.paste((150, 86, 100), (0, 0), sink.filter(
        ImageFilter.GaussianBlur(6 * s)))

    outline = Image.new("RGBA", (W, H), (222, 146, 164, 255))
    outline.putalpha(head)
    img.alpha_composite(outline)
    inner = head.filter(ImageFilter.MinFilter(2 * int(1.5 * s) + 1))
    skin.putalpha(inner)
    img.alpha_composite(skin)

    # The face, set in type: soft rose ink so that text over it reads.
    face = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ink = (200, 92, 122, 150)
    draw_glyphs(face, "////", S(137, 194), 30 * s, ink)
    draw_glyphs(face, "\\\\\\\\", S(257, 194), 30 * s, ink)
    draw_glyphs(face, "@", S(137, 234), 58 * s, ink)
    draw_glyphs(face, "@", S(257, 234), 58 * s, ink)
    draw_glyphs(face, "6", S(197, 270), 40 * s, ink)
    draw_glyphs(face, "(___)", S(197, 306), 40 * s, ink)
    img.alpha_composite(face)

    # Near lip of the hole, over the head, with some grass around it.
    lip = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ld = ImageDraw.Draw(lip)
    ld.ellipse(S(hcx - hrx, hcy - hry, hcx + hrx, hcy + hry),
               fill=(160, 118, 84, 255))
    ld.ellipse(S(*pit), fill=(0, 0, 0, 0))
    ld.rectangle(S(0, 0, w, hcy + 2), fill=(0, 0, 0, 0))
    ld.arc(S(pit[0] - 3, pit[1] - 3, pit[2] + 3, pit[3] + 3),
           12, 168, fill=(196, 154, 112, 255), width=3 * s)
    img.alpha_composite(lip)
    grass = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    gd = ImageDraw.Draw(grass)
    for bx, by, n, spread in ((16, 392, 7, 1.0), (378, 390, 7, 1.0),
                              (44, 352, 4, 0.7), (352, 350, 4, 0.7),
                              (120, 404, 4, 0.6), (276, 404, 4, 0.6)):
        for i in range(n):
            t = (i - (n - 1) / 2) / max(1, (n - 1) / 2)
            x = bx + t * 6 * spread
            length = (16 + 8 * (1 - abs(t))) * spread + rng.uniform(-2, 2)
            lean = t * 9 * spread + rng.uniform(-2, 2)
            mid = (x + lean * 0.35, by - length * 0.55)
            tip = (x + lean, by - length)
            colour = rng.choice([(84, 158, 74), (106, 178, 88), (70, 140, 66)])
            gd.line(S(x, by, *mid), fill=colour + (255,), width=3 * s)
            gd.line(S(*mid, *tip), fill=colour + (255,), width=2 * s)
    img.alpha_composite(grass)

    out = img.convert("RGB").resize((w, h), Image.LANCZOS)
    # A faint grain, like paper (seeded, so every run gives the same file).
    grain = bytes(max(0, min(255, int(round(rng.gauss(128, 2.2)))))
                  for _ in range(w * h))
    grain = Image.frombytes("L", (w, h), grain)
    out = ImageChops.add(out, Image.merge("RGB", (grain,) * 3), scale=1.0,
                         offset=-128)
    return out


# ---------------------------------------------------------------------------
# Link pointer
# ---------------------------------------------------------------------------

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


def preview_rows(rows, palette):
    """RGBA picture of palette-index rows (None = transparent)."""
    h, w = len(rows), len(rows[0])
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y, row in enumerate(rows):
        for x, idx in enumerate(row):
            px[x, y] = (0, 0, 0, 0) if idx is None else palette[idx] + (255,)
    return img


# ---------------------------------------------------------------------------

def check_outputs():
    """Formats and sizes the program expects of the other pictures."""
    expected = {"button.jpg": ("JPEG", (61, 27)),
                "about.jpg": ("JPEG", (394, 408)),
                "burrowix.png": ("PNG", (256, 256))}
    for name, (fmt, size) in expected.items():
        im = Image.open(out_path(name))
        assert (im.format, im.size) == (fmt, size), (name, im.format, im.size)
    assert os.path.getsize(out_path("button.jpg")) < 2048
    assert read_ico_entries(out_path("burrowix.ico")) == [(32, 32, 32),
                                                          (32, 32, 4)]
    assert read_ico_entries(out_path("hand.ico")) == [(32, 32, 4), (16, 16, 4)]
    # The button's caption area must stay light enough for dark red text.
    face = Image.open(out_path("button.jpg")).convert("L")
    caption = face.crop((16, 6, 50, 19))
    assert min(caption.getdata()) >= 140, min(caption.getdata())
    # The dialog's texts sit on the top part of the About picture: it has to
    # stay light there.
    about = Image.open(out_path("about.jpg")).convert("L")
    assert min(about.crop((0, 0, 394, 146)).getdata()) >= 180


def main():
    global OUT_DIR
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--outdir", default=ASSETS)
    OUT_DIR = parser.parse_args().outdir
    os.makedirs(OUT_DIR, exist_ok=True)

    sprites = make_sprites()
    sprites.save(out_path("sprites.bmp"))
    check_sprites(out_path("sprites.bmp"))

    button = make_button()
    button.save(out_path("button.jpg"), quality=90, subsampling=0,
                optimize=True)

    icon_big = draw_icon(8)
    icon_32 = icon_big.resize((32, 32), Image.LANCZOS)
    # Index 0 is black: the transparent pixels of the 16-colour image use it.
    palette = [ICON_COLOURS[k] for k in ("pupil", "outline", "brown_dark",
                                         "brown", "brown_hi", "white", "pit",
                                         "rim", "rim_hi", "rim_dark")]
    palette += [(170, 160, 156), (96, 54, 26), (150, 88, 42)]
    icon_16c = quantize_to(icon_32, palette)
    write_ico(out_path("burrowix.ico"),
              [dib_32bpp(icon_32), dib_4bpp(icon_16c, palette)])
    icon_big.save(out_path("burrowix.png"), optimize=True)

    about = make_about()
    about.save(out_path("about.jpg"), quality=88, optimize=True)

    write_ico(out_path("hand.ico"), make_hand())
    check_outputs()

    # Previews for whoever is tuning the drawings.
    preview_dir = os.environ.get("PICTURE_PREVIEWS")
    if preview_dir:
        os.makedirs(preview_dir, exist_ok=True)

        def zoom(img, name, k=8):
            img.resize((img.size[0] * k, img.size[1] * k),
                       Image.NEAREST).save(os.path.join(preview_dir, name))

        zoom(sprites.convert("RGB"), "sprites.png")
        zoom(Image.open(out_path("button.jpg")), "button.png")
        zoom(icon_32, "icon32.png")
        zoom(preview_rows(icon_16c, palette), "icon16c.png")
        zoom(preview_rows(grid_from_art(HAND_32, HAND_KEYS), HAND_PALETTE),
             "hand32.png")
        zoom(preview_rows(grid_from_art(HAND_16, HAND_KEYS), HAND_PALETTE),
             "hand16.png")
        Image.open(out_path("about.jpg")).save(
            os.path.join(preview_dir, "about.png"))

    for name in ("sprites.bmp", "button.jpg", "burrowix.ico", "burrowix.png",
                 "about.jpg", "hand.ico"):
        path = out_path(name)
        print("%-13s %6d bytes" % (name, os.path.getsize(path)))
    print("hand.ico hot spot (32 x 32 image): x=%d y=%d" % HAND_HOTSPOT)


if __name__ == "__main__":
    sys.exit(main())
