# SPDX-License-Identifier: GPL-3.0-or-later
"""The generator of the game's default music and hit sound.

bgm composes media/bgm.mid, hit makes media/hit.wav, main writes both;
midifile holds the MIDI file encoding.  Run it as tools/make_media.py.
"""
