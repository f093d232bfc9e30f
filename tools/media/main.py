# SPDX-License-Identifier: GPL-3.0-or-later
"""Write bgm.mid and hit.wav into media/, or into the folder given with -o."""

import argparse
import os

from .bgm import TEMPO_BPM, make_bgm
from .hit import RATE, make_hit

MEDIA_DIR = os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "media")

# Every file the generator writes, in the order it writes them.
OUTPUTS = ("bgm.mid", "hit.wav")


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Compose the game's background tune (bgm.mid) and hit sound (hit.wav).")
    parser.add_argument("-o", "--outdir", default=MEDIA_DIR,
                        help="folder to write into (default: %(default)s)")
    args = parser.parse_args(argv)
    os.makedirs(args.outdir, exist_ok=True)
    bars = make_bgm(os.path.join(args.outdir, "bgm.mid"))
    frames = make_hit(os.path.join(args.outdir, "hit.wav"))
    print(f"bgm.mid: {bars} bars at {TEMPO_BPM} bpm")
    print(f"hit.wav: {frames} frames ({frames / RATE:.3f} s)")
    return 0
