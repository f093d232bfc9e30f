// SPDX-License-Identifier: GPL-3.0-or-later
// The audio module's check of a piece of music with the decoders the mixer plays it with.
#pragma once

#include <QByteArray>

struct MusicSource;

namespace DecoderCheck {

// The audio module's second entry point, with C linkage: whether the decoder the mixer plays
// `source->format` with opens `source` and gives sound the output can take. False if not, with
// why in `*reason`. True with a non-empty `*reason` if only a first part of the piece can be
// played cleanly (an MP3 whose frames turn into garbage): `source->length` is shortened to that
// part, and `*reason` says what was left out. WAV, AIFF and MIDI pass: those are checked before.
// Needs no open output. Any thread, but best the one that loads the music: the module decoder
// shares its settings with the mixer's loads.
using Function = bool (*)(MusicSource *source, QByteArray *reason);
constexpr const char *kFunctionName = "burrowix_check_music";

}
