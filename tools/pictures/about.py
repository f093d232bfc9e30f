# SPDX-License-Identifier: GPL-3.0-or-later
"""The background of the About dialog, about.jpg (394 x 408)."""

import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, features

from .common import ToolError, mix


# The face is set in DejaVu Sans Bold from Debian's fonts-dejavu-core and laid
# out by libraqm, which python3-pil brings along.  Nothing stands in for
# either: another font or layout engine would draw another picture.
FACE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def face_font(size):
    """DejaVu Sans Bold at `size` pixels, laid out by libraqm."""
    if not os.path.isfile(FACE_FONT):
        raise ToolError("about.jpg needs %s (Debian package fonts-dejavu-core)"
                        % FACE_FONT)
    if not features.check("raqm"):
        raise ToolError("about.jpg needs Pillow's libraqm text layout "
                        "(Debian package libraqm0)")
    return ImageFont.truetype(FACE_FONT, size,
                              layout_engine=ImageFont.Layout.RAQM)


ABOUT_SIZE = (394, 408)


def soft_ellipse(size, bbox, blur):
    """L-mode mask with a blurred ellipse."""
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).ellipse(bbox, fill=255)
    return m.filter(ImageFilter.GaussianBlur(blur)) if blur else m


def draw_glyphs(layer, text, centre, size, colour):
    """Draw `text` centred on `centre` into the RGBA `layer`."""
    font = face_font(size)
    x0, y0, x1, y1 = font.getbbox(text)
    tile = Image.new("L", (x1 - x0 + 8, y1 - y0 + 8), 0)
    ImageDraw.Draw(tile).text((4 - x0, 4 - y0), text, font=font, fill=255)
    cx, cy = centre
    pos = (int(round(cx - tile.size[0] / 2)), int(round(cy - tile.size[1] / 2)))
    ink = Image.new("RGBA", tile.size, colour)
    ink.putalpha(ImageChops.multiply(tile, Image.new("L", tile.size,
                                                       colour[3])))
    layer.alpha_composite(ink, pos)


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
