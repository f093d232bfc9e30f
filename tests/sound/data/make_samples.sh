#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the compressed music samples of the sound tests: one and a half seconds of a loud chord,
# encoded as Ogg Vorbis, Opus, FLAC and MP3. Run once; the files are committed beside this script.
# Needs sox (with libsox-fmt-base), lame and opus-tools.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A and E, a fifth apart, at about -6 dBFS, stereo, 44.1 kHz, 16 bits, with short fades.
sox -n -r 44100 -c 2 -b 16 "$scratch/chord.wav" synth 1.5 sine 440 sine 659.25 gain -6 fade 0.01 1.5 0.05

sox "$scratch/chord.wav" -C 3 chord.ogg
sox "$scratch/chord.wav" -r 22050 -c 1 -C 8 chord.flac
lame --quiet --noreplaygain -b 64 --tt chord "$scratch/chord.wav" chord.mp3
opusenc --quiet --bitrate 48 "$scratch/chord.wav" chord.opus
