# SPDX-License-Identifier: GPL-3.0-or-later
"""Make the hit sound, hit.wav: a short wooden bonk, 16-bit mono 44.1 kHz."""

import math
import random
import struct
import wave


RATE = 44100
HIT_SECONDS = 0.20
HIT_PEAK_DB = -2.0


def hit_samples(rng):
    """A wooden 'bonk': falling-pitch thump, a knock partial and a noise click."""
    n = int(RATE * HIT_SECONDS)
    fade = int(RATE * 0.04)
    out = []
    phase = math.pi / 3  # start off the zero crossing so sample 0 already speaks
    knock_phase = 0.0
    lp = 0.0
    prev_noise = 0.0
    for i in range(n):
        t = i / RATE
        # Thump: 420 Hz falling towards 70 Hz within a few tens of ms.
        freq = 70 + 350 * math.exp(-t / 0.022)
        phase += 2 * math.pi * freq / RATE
        thump = math.sin(phase) * math.exp(-t / 0.060)

        # Hollow knock partial, quick to die.
        knock_phase += 2 * math.pi * 1150 / RATE
        knock = 0.35 * math.sin(knock_phase) * math.exp(-t / 0.012)

        # Click: high-passed noise burst of a few milliseconds.
        white = rng.uniform(-1.0, 1.0)
        hp = white - prev_noise
        prev_noise = white
        lp += 0.5 * (hp - lp)
        click = 0.8 * lp * math.exp(-t / 0.004)

        s = math.tanh(1.6 * (thump + knock + click))
        if i >= n - fade:
            s *= (n - i) / fade
        out.append(s)
    peak = max(abs(s) for s in out)
    gain = 10 ** (HIT_PEAK_DB / 20) / peak
    return [s * gain for s in out]


def make_hit(path):
    samples = hit_samples(random.Random(7))
    frames = b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return len(samples)
