# SPDX-License-Identifier: GPL-3.0-or-later
"""Compose the background tune, bgm.mid.

The tune, 144 bpm in 4/4, 46 bars (about 77 s plus a short ring-out):

    Intro   4 bars  C  Am F  G        bass, off-beat piano, drums; fill into A
    A      16 bars  C  Am F  G | C  Am F G  C   marimba tune, played twice,
                                                 second time with a new ending
    B       8 bars  F  G  Em Am | Dm G  Em A7   longer notes, ride cymbal,
                                                 A7 turns the key up to D
    A'     16 bars  A again in D major, xylophone doubling the marimba
    Ending  2 bars  run up the D major chord, then one held D chord with a
                    crash while the tempo eases back

Channels: 1 marimba (lead), 2 xylophone (A' doubling and the ending),
3 electric piano (off-beat chords), 4 fingered bass, 10 drums.

Levels are set for SDL_mixer's FluidSynth playback at full music volume,
which runs the synth at gain 1.2: the mix peaks near -3 dBFS there.  The
fluidsynth command line defaults to gain 0.2, so to hear it as the game does:

    fluidsynth -ni -g 1.2 -F /tmp/bgm.wav -r 44100 TimGM6mb.sf2 media/bgm.mid
"""

import random
import struct

from .midifile import Track, tempo_event

PPQ = 480
EIGHTH = PPQ // 2
BAR = 4 * PPQ
TEMPO_BPM = 144

CH_LEAD, CH_XYLO, CH_KEYS, CH_BASS, CH_DRUMS = 0, 1, 2, 3, 9

# General MIDI programs (0-based) and mixer settings per channel:
# (program, volume CC7, pan CC10, reverb CC91)
CHANNEL_SETUP = {
    CH_LEAD: (12, 100, 64, 40),   # marimba
    CH_XYLO: (13, 72, 76, 40),    # xylophone
    CH_KEYS: (4, 70, 50, 30),     # electric piano 1
    CH_BASS: (33, 96, 64, 10),    # electric bass (finger)
    CH_DRUMS: (0, 88, 64, 20),    # standard kit
}

KICK, SNARE, HAT, OPEN_HAT, CRASH, RIDE = 36, 38, 42, 46, 49, 51

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C5' -> 72, 'F#4' -> 66, 'Bb3' -> 58 (C4 is middle C, 60)."""
    step = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


def parse_line(text):
    """Melody shorthand: 'E5:2 G5:1 r:1' -> [(76, 2), (79, 1), (None, 1)].

    Durations are in eighth notes.
    """
    out = []
    for token in text.split():
        name, dur = token.split(":")
        out.append((None if name == "r" else pitch(name), int(dur)))
    return out


# Chord symbols used below: root (bass octave) and chord tones.
CHORDS = {
    "C": ("C2", [0, 4, 7]),
    "Am": ("A1", [0, 3, 7]),
    "F": ("F1", [0, 4, 7]),
    "G": ("G1", [0, 4, 7]),
    "Em": ("E2", [0, 3, 7]),
    "Dm": ("D2", [0, 3, 7]),
    "A7": ("A1", [0, 4, 7, 10]),
}

# Main theme (8 bars in C). Each string is one bar of eight eighths.
THEME = [
    "E5:2 G5:1 E5:1 C5:2 G4:2",
    "A4:1 C5:1 E5:1 A5:1 G5:2 E5:2",
    "F5:1 A5:1 F5:1 C5:1 D5:2 F5:2",
    "G5:3 F5:1 E5:1 D5:1 B4:2",
    "E5:2 G5:1 E5:1 C5:2 G4:2",
    "A4:1 C5:1 E5:1 A5:1 C6:2 A5:2",
    "A5:1 G5:1 F5:1 A5:1 G5:1 F5:1 E5:1 D5:1",
    "C5:2 E5:1 G5:1 C6:2 r:2",
]
THEME_CHORDS = [["C"], ["Am"], ["F"], ["G"], ["C"], ["Am"], ["F", "G"], ["C"]]

# Second ending of the theme: lands on C and runs up into the B section.
THEME_ENDING_2 = "C5:2 r:1 G4:1 A4:1 B4:1 C5:1 E5:1"

BRIDGE = [
    "A5:4 G5:2 F5:2",
    "G5:6 D5:2",
    "E5:2 G5:2 B5:2 G5:2",
    "A5:6 E5:2",
    "F5:2 E5:2 D5:2 F5:2",
    "B5:4 A5:2 G5:2",
    "G5:2 E5:2 B4:2 E5:2",
    "A4:1 C#5:1 E5:1 G5:1 A5:2 C#6:2",
]
BRIDGE_CHORDS = [["F"], ["G"], ["Em"], ["Am"], ["Dm"], ["G"], ["Em"], ["A7"]]

INTRO_CHORDS = [["C"], ["Am"], ["F"], ["G"]]
# Pick-up in the last intro bar so the tune does not start cold.
INTRO_PICKUP = "r:4 G4:1 A4:1 B4:1 D5:1"


class Song:
    """Collects the parts bar by bar; `bar` is the running bar cursor."""

    def __init__(self, rng):
        self.rng = rng
        self.conductor = Track("Burrowix theme")
        self.tracks = {
            CH_LEAD: Track("Marimba"),
            CH_XYLO: Track("Xylophone"),
            CH_KEYS: Track("Piano"),
            CH_BASS: Track("Bass"),
            CH_DRUMS: Track("Drums"),
        }
        self.bar = 0
        self.conductor.add(0, tempo_event(TEMPO_BPM))
        self.conductor.add(0, [0xFF, 0x58, 0x04, 4, 2, 24, 8])  # 4/4
        self.conductor.add(0, [0xFF, 0x59, 0x02, 0, 0])  # C major
        for ch, (program, volume, pan, reverb) in CHANNEL_SETUP.items():
            t = self.tracks[ch]
            t.add(0, [0xB0 | ch, 7, volume])
            t.add(0, [0xB0 | ch, 10, pan])
            t.add(0, [0xB0 | ch, 91, reverb])
            t.add(0, [0xB0 | ch, 93, 0])
            if ch != CH_DRUMS:
                t.add(0, [0xC0 | ch, program])

    def vel(self, base, spread=6):
        return base + self.rng.randint(-spread, spread)

    # --- parts ---------------------------------------------------------

    def melody(self, bar, text, transpose=0, double=False, base_vel=96):
        start = bar * BAR
        tick = start
        for key, dur in parse_line(text):
            length = dur * EIGHTH
            if key is not None:
                accent = 8 if (tick - start) % PPQ == 0 else 0
                v = self.vel(base_vel + accent, 4)
                self.tracks[CH_LEAD].note(tick, CH_LEAD, key + transpose, v, length - 20)
                if double:
                    self.tracks[CH_XYLO].note(
                        tick, CH_XYLO, key + transpose + 12, v - 18, length - 20
                    )
            tick += length
        assert tick - start == BAR, f"bar {bar}: melody does not fill the bar"

    def harmony(self, bar, chords, transpose=0, bass_vel=92, keys_vel=62):
        """Bouncing bass (root-fifth-octave) and off-beat chord stabs."""
        beats_each = 4 // len(chords)
        for i, sym in enumerate(chords):
            root_name, tones = CHORDS[sym]
            root = pitch(root_name) + transpose
            # Keep the bass between E1 and D#2-ish so transposed parts stay low.
            while root > pitch("D#2"):
                root -= 12
            chord_root = root + 36
            while chord_root > pitch("F#4"):
                chord_root -= 12
            voicing = [chord_root + t for t in tones]
            first_beat = bar * 4 + i * beats_each
            if beats_each == 4:
                bass_pattern = [0, 7, 12, 7]
            else:
                bass_pattern = [0, 7]
            for b in range(beats_each):
                tick = (first_beat + b) * PPQ
                v = self.vel(bass_vel + (6 if b == 0 else 0), 4)
                self.tracks[CH_BASS].note(tick, CH_BASS, root + bass_pattern[b], v, PPQ - 90)
                off = tick + EIGHTH
                for key in voicing:
                    self.tracks[CH_KEYS].note(off, CH_KEYS, key, self.vel(keys_vel, 4), EIGHTH - 40)

    def drums(self, bar, style="main", fill=False, crash=False):
        d = self.tracks[CH_DRUMS]
        start = bar * BAR
        if crash:
            d.note(start, CH_DRUMS, CRASH, self.vel(92, 3), EIGHTH)
        for beat in range(4):
            tick = start + beat * PPQ
            if fill and beat >= 2:
                for k in range(2):
                    d.note(tick + k * EIGHTH, CH_DRUMS, SNARE, self.vel(78 + 8 * (beat - 2) + 6 * k, 3), 60)
                if beat == 3:
                    d.note(tick + EIGHTH, CH_DRUMS, OPEN_HAT, self.vel(70, 3), 60)
                continue
            if beat in (0, 2):
                d.note(tick, CH_DRUMS, KICK, self.vel(100, 4), 60)
            if style == "main" and beat == 2:
                d.note(tick + EIGHTH, CH_DRUMS, KICK, self.vel(80, 4), 60)
            if beat in (1, 3) and style != "intro":
                d.note(tick, CH_DRUMS, SNARE, self.vel(86, 4), 60)
            if style == "bridge":
                d.note(tick, CH_DRUMS, RIDE, self.vel(68, 4), 60)
                d.note(tick + EIGHTH, CH_DRUMS, RIDE, self.vel(54, 4), 60)
            else:
                d.note(tick, CH_DRUMS, HAT, self.vel(66, 4), 60)
                d.note(tick + EIGHTH, CH_DRUMS, HAT, self.vel(48, 4), 60)
            if style == "intro" and beat in (1, 3):
                # Hand-clap feel without the full snare yet.
                d.note(tick, CH_DRUMS, 39, self.vel(70, 4), 60)

    # --- sections ------------------------------------------------------

    def intro(self):
        for i, chords in enumerate(INTRO_CHORDS):
            self.harmony(self.bar, chords)
            self.drums(self.bar, style="intro", fill=(i == 3), crash=(i == 0))
            if i == 3:
                self.melody(self.bar, INTRO_PICKUP, base_vel=84)
            self.bar += 1

    def theme(self, transpose=0, double=False, last_ending=None):
        for time in range(2):
            for i in range(8):
                text = THEME[i]
                if i == 7 and time == 1 and last_ending:
                    text = last_ending
                self.melody(self.bar, text, transpose, double)
                self.harmony(self.bar, THEME_CHORDS[i], transpose)
                self.drums(self.bar, fill=(time == 1 and i == 7), crash=(i == 0))
                self.bar += 1

    def bridge(self):
        for i in range(8):
            self.melody(self.bar, BRIDGE[i], base_vel=92)
            self.harmony(self.bar, BRIDGE_CHORDS[i], bass_vel=88, keys_vel=58)
            self.drums(self.bar, style="bridge", fill=(i == 7), crash=(i == 0))
            self.bar += 1

    def ending(self, transpose):
        # Bar 1: run up the tonic chord in eighths over a driving beat.
        run = "D5:1 F#5:1 A5:1 D6:1 F#5:1 A5:1 D6:1 F#6:1"
        self.melody(self.bar, run, base_vel=92, double=True)
        self.harmony(self.bar, ["C"], transpose)
        self.drums(self.bar, fill=True, crash=True)
        self.bar += 1

        # Bar 2: one held tonic chord; the tempo eases off for the ring-out.
        start = self.bar * BAR
        self.conductor.add(start, tempo_event(120))
        whole = BAR - 60
        for key in ("D5", "F#5", "A5", "D6"):
            self.tracks[CH_LEAD].note(start, CH_LEAD, pitch(key), 96, whole)
        self.tracks[CH_XYLO].note(start, CH_XYLO, pitch("D7"), 74, whole)
        for key in ("D4", "F#4", "A4"):
            self.tracks[CH_KEYS].note(start, CH_KEYS, pitch(key), 64, whole)
        self.tracks[CH_BASS].note(start, CH_BASS, pitch("D2"), 100, whole)
        self.tracks[CH_BASS].note(start, CH_BASS, pitch("D1"), 88, whole)
        d = self.tracks[CH_DRUMS]
        d.note(start, CH_DRUMS, CRASH, 96, BAR)
        d.note(start, CH_DRUMS, KICK, 104, 60)
        self.bar += 1

    def build(self):
        self.intro()
        self.theme(last_ending=THEME_ENDING_2)
        self.bridge()
        # A' in D: the bridge's A7 sets up the new key.
        self.conductor.add(self.bar * BAR, [0xFF, 0x59, 0x02, 2, 0])
        self.theme(transpose=2, double=True)
        self.ending(transpose=2)

    def encode(self):
        # Leave two beats after the last bar so the final chord can ring.
        end_tick = self.bar * BAR + 2 * PPQ
        chunks = [self.conductor.encode(end_tick)]
        chunks += [self.tracks[ch].encode(end_tick) for ch in sorted(self.tracks)]
        header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
        return header + b"".join(chunks)


def make_bgm(path):
    song = Song(random.Random(20240611))
    song.build()
    with open(path, "wb") as f:
        f.write(song.encode())
    return song.bar
