// SPDX-License-Identifier: GPL-3.0-or-later
// A checked piece of music as the audio output takes it: its format and where its bytes come from.
#pragma once

#include "sound/engine/FileHandle.h"

#include <QByteArray>

enum class MusicFormat {
    Midi,       // Standard MIDI (an RMID file is unwrapped), played by the synthesiser
    Wave,       // RIFF/WAVE
    Aiff,       // AIFF or AIFF-C
    OggVorbis,
    OggOpus,
    Flac,
    Mp3,
    Module,     // MOD, XM, S3M or IT
};

// The bytes the mixer reads are `head` followed by `length` bytes of `file` from `offset`: the
// whole checked piece in memory (MIDI, modules), a clean header in front of the sound data of
// the file (WAV, AIFF), or the file itself (compressed formats), which is streamed while it plays.
struct MusicSource
{
    MusicFormat format = MusicFormat::Midi;
    QByteArray head;
    FileHandle file; // not open when everything is in `head`
    qint64 offset = 0;
    qint64 length = 0;

    qint64 size() const { return head.size() + length; }
};

// The format's name for messages.
constexpr const char *musicFormatName(MusicFormat format)
{
    switch (format) {
    case MusicFormat::Midi: return "MIDI";
    case MusicFormat::Wave: return "WAV";
    case MusicFormat::Aiff: return "AIFF";
    case MusicFormat::OggVorbis: return "Ogg Vorbis";
    case MusicFormat::OggOpus: return "Opus";
    case MusicFormat::Flac: return "FLAC";
    case MusicFormat::Mp3: return "MP3";
    case MusicFormat::Module: return "module";
    }
    return "?";
}
