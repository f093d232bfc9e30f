# SPDX-License-Identifier: GPL-3.0-or-later
"""Writing and reading Windows icon files (ICO with DIB images).

An image is a (width, height, colours, bpp, dib) tuple; dib_4bpp and
dib_32bpp make one, write_ico puts several into one file.
"""

import struct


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
