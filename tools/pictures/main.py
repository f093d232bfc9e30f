# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw every picture, write it into assets/ (or the folder given with -o)
and check what the program expects of it.

Set PICTURE_PREVIEWS to a folder to also get enlarged previews there.
"""

import argparse
import os
import sys

from PIL import Image

from .about import make_about
from .button import make_button
from .common import ToolError, grid_from_art, rgba_from_rows
from .hand import HAND_16, HAND_32, HAND_HOTSPOT, HAND_KEYS, HAND_PALETTE, make_hand
from .icofile import read_ico_entries, write_ico
from .icon import (DESKTOP_SIZES, ICO_MORE_SIZES, ICON_16C_PALETTE, icon_16c,
                   ico_images, make_icons)
from .sprites import check_sprites, make_sprites

ASSETS_DIR = os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "assets")

# Every file the generator writes, in the order it writes them.  icons/ holds
# the game icon for the desktop's hicolor theme, one PNG per size.
OUTPUTS = ("sprites.bmp", "button.jpg", "burrowix.ico", "burrowix.png") + tuple(
    "icons/%d.png" % size for size in DESKTOP_SIZES) + ("about.jpg", "hand.ico")


def check_outputs(out_path):
    """Formats and sizes the program expects of the other pictures."""
    expected = {"button.jpg": ("JPEG", (61, 27), "RGB"),
                "about.jpg": ("JPEG", (394, 408), "RGB"),
                "burrowix.png": ("PNG", (256, 256), "RGBA")}
    for size in DESKTOP_SIZES:
        expected["icons/%d.png" % size] = ("PNG", (size, size), "RGBA")
    for name, shape in expected.items():
        im = Image.open(out_path(name))
        assert (im.format, im.size, im.mode) == shape, (name, im.format,
                                                       im.size, im.mode)
    assert os.path.getsize(out_path("button.jpg")) < 2048
    assert read_ico_entries(out_path("burrowix.ico")) == [
        (32, 32, 32), (32, 32, 4)] + [(size, size, 32)
                                      for size in ICO_MORE_SIZES]
    assert read_ico_entries(out_path("hand.ico")) == [(32, 32, 4), (16, 16, 4)]
    # The button's caption area must stay light enough for dark red text.
    face = Image.open(out_path("button.jpg")).convert("L")
    caption = face.crop((16, 6, 50, 19))
    assert min(caption.getdata()) >= 140, min(caption.getdata())
    # The dialog's texts sit on the top part of the About picture: it has to
    # stay light there.
    about = Image.open(out_path("about.jpg")).convert("L")
    assert min(about.crop((0, 0, 394, 146)).getdata()) >= 180


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Draw every picture the game uses.")
    parser.add_argument("-o", "--outdir", default=ASSETS_DIR,
                        help="folder to write into (default: %(default)s)")
    out_dir = parser.parse_args(argv).outdir
    os.makedirs(out_dir, exist_ok=True)

    def out_path(name):
        return os.path.join(out_dir, name)

    sprites = make_sprites()
    sprites.save(out_path("sprites.bmp"))
    check_sprites(out_path("sprites.bmp"))

    button = make_button()
    button.save(out_path("button.jpg"), quality=90, subsampling=0,
                optimize=True)

    icons = make_icons()
    write_ico(out_path("burrowix.ico"), ico_images(icons))
    icons[256].save(out_path("burrowix.png"), optimize=True)
    os.makedirs(out_path("icons"), exist_ok=True)
    for size in DESKTOP_SIZES:
        icons[size].save(out_path("icons/%d.png" % size), optimize=True)

    try:
        about = make_about()
    except ToolError as e:
        print("make_pictures: %s" % e, file=sys.stderr)
        return 1
    about.save(out_path("about.jpg"), quality=88, optimize=True)

    write_ico(out_path("hand.ico"), make_hand())
    check_outputs(out_path)

    # Previews for whoever is tuning the drawings.
    preview_dir = os.environ.get("PICTURE_PREVIEWS")
    if preview_dir:
        os.makedirs(preview_dir, exist_ok=True)

        def zoom(img, name, k=8):
            img.resize((img.size[0] * k, img.size[1] * k),
                       Image.NEAREST).save(os.path.join(preview_dir, name))

        zoom(sprites.convert("RGB"), "sprites.png")
        zoom(Image.open(out_path("button.jpg")), "button.png")
        for size in DESKTOP_SIZES[:-2]:
            zoom(icons[size], "icon%d.png" % size, 256 // size)
        zoom(rgba_from_rows(icon_16c(icons[32]), ICON_16C_PALETTE),
             "icon16c.png")
        zoom(rgba_from_rows(grid_from_art(HAND_32, HAND_KEYS), HAND_PALETTE),
             "hand32.png")
        zoom(rgba_from_rows(grid_from_art(HAND_16, HAND_KEYS), HAND_PALETTE),
             "hand16.png")
        Image.open(out_path("about.jpg")).save(
            os.path.join(preview_dir, "about.png"))

    for name in OUTPUTS:
        print("%-14s %6d bytes" % (name, os.path.getsize(out_path(name))))
    print("hand.ico hot spot (32 x 32 image): x=%d y=%d" % HAND_HOTSPOT)
    return 0
