#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build Burrowix's background tune (bgm.mid) and hit sound (hit.wav).

Standard library only; the output is deterministic, so re-running the tool
reproduces the committed files byte for byte.

    /usr/bin/python3 tools/make_media.py            # writes into media/
    /usr/bin/python3 tools/make_media.py -o OUTDIR  # writes into OUTDIR

The code is in the package media/ beside this script: bgm.py composes the
tune (its layout and mixing levels are described there), hit.py makes the
hit sound.
"""

import sys

from media.main import main

if __name__ == "__main__":
    sys.exit(main())
