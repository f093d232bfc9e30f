# SPDX-License-Identifier: GPL-3.0-or-later
"""The game icon: a grumpy head peeking out of a blue hole."""

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .common import grid_from_art, rgba_from_rows
from .icofile import dib_32bpp, dib_4bpp
from .palette import quantize_to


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


# Palette of the 16-colour image.  Index 0 is black: the transparent pixels
# of the 16-colour image use it.
ICON_16C_PALETTE = [ICON_COLOURS[k] for k in (
    "pupil", "outline", "brown_dark", "brown", "brown_hi", "white", "pit",
    "rim", "rim_hi", "rim_dark")] + [(170, 160, 156), (96, 54, 26),
                                     (150, 88, 42)]

# Sizes of the desktop icons, and of the true-colour images that the window
# icon holds besides its two 32 x 32 ones.
DESKTOP_SIZES = (16, 24, 32, 48, 64, 128, 256)
ICO_MORE_SIZES = (16, 24, 48, 64)

# At 16 x 16 a scaled-down drawing blurs the face away, so that size is set
# pixel by pixel after the drawing: the same dome, frowning brows, eyes
# glaring at the middle, little mouth and blue hole.
ICON_ART_16 = [
    "................",
    "......OOOO......",
    "....OOHHBBOO....",
    "...OBHHBBBBDO...",
    "...OBHBBBBDDO...",
    "...OOOBBBDOOO...",
    "...OBOOBDOODO...",
    "...OWWKBDKWWO...",
    "...OWWKBDKWWO...",
    "...OBBBBDDDDO...",
    "...OBBBOODDDO...",
    "..ROBBODDODDOR..",
    ".RPODDDDDDDDOPR.",
    "RPPPPPPPPPPPPPPR",
    ".RRLPPPPPPPPLRR.",
    "...RRLLLLLLRR...",
]
ICON_ART_KEYS = {".": None, "O": "outline", "D": "brown_dark", "B": "brown",
                 "H": "brown_hi", "W": "white", "K": "pupil", "P": "pit",
                 "R": "rim", "L": "rim_hi"}


def icon_16():
    """The 16 x 16 icon from its pixel art."""
    names = sorted({name for name in ICON_ART_KEYS.values() if name})
    keys = {ch: None if name is None else names.index(name)
            for ch, name in ICON_ART_KEYS.items()}
    rows = grid_from_art(ICON_ART_16, keys)
    assert len(rows) == 16 and len(rows[0]) == 16
    return rgba_from_rows(rows, [ICON_COLOURS[name] for name in names])


def make_icons():
    """The icon at each desktop size, keyed by size.

    256 x 256 is drawn at 8 pixels a unit; 24 to 128 are that drawing scaled
    down (Pillow's Lanczos filter, on premultiplied alpha); 16 is pixel art.
    """
    big = draw_icon(8)
    icons = {}
    for size in DESKTOP_SIZES:
        if size == 256:
            icons[size] = big
        elif size == 16:
            icons[size] = icon_16()
        else:
            icons[size] = big.resize((size, size), Image.LANCZOS)
    return icons


def icon_16c(icon_32):
    """The 32 x 32 icon as rows of ICON_16C_PALETTE indices (None: clear)."""
    return quantize_to(icon_32, ICON_16C_PALETTE)


def ico_images(icons):
    """The images of burrowix.ico.

    The two 32 x 32 images come first, as they always have: the 32 x 32 one
    is what a reader that takes only the first image gets.
    """
    images = [dib_32bpp(icons[32]), dib_4bpp(icon_16c(icons[32]),
                                             ICON_16C_PALETTE)]
    images += [dib_32bpp(icons[size]) for size in ICO_MORE_SIZES]
    return images
