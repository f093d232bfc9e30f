#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw every picture the game uses and write them into assets/.

Run with the system Python (Pillow from python3-pil, standard library
otherwise):

    /usr/bin/python3 tools/make_pictures.py            # writes into assets/
    /usr/bin/python3 tools/make_pictures.py -o OUTDIR  # writes into OUTDIR

Everything is drawn from code (the package pictures/ beside this script), so
the outputs can be rebuilt at any time and come out the same byte for byte.
The layout rules the program relies on (sprite rows, which frame pixels may
change, sizes) are checked with asserts, so a clean run proves them.

Outputs (in assets/ unless -o says otherwise):
    sprites.bmp   128 x 32, 8-bit palette: four 32 x 32 frames of one hole
    button.jpg    61 x 27 button face
    burrowix.ico  window icon: 32 x 32 true colour + 32 x 32 16 colours,
                  then 16, 24, 48 and 64 px true colour
    burrowix.png  256 x 256 game icon, the same as icons/256.png
    icons/N.png   the game icon for the desktop (hicolor theme) at N = 16,
                  24, 32, 48, 64, 128 and 256 px
    about.jpg     394 x 408 background of the About dialog
    hand.ico      link pointer, 32 x 32 + 16 x 16, 16 colours each
"""

import importlib.util
import sys

if importlib.util.find_spec("PIL") is None:
    sys.exit("make_pictures: needs Pillow; run it with /usr/bin/python3 "
             "and the Debian package python3-pil")

from pictures.main import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
