// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a MIDI music file before the synthesiser sees it, and gives its Standard MIDI data.
#pragma once

#include <QByteArray>

#include <optional>

namespace MidiFile {

// Larger files are refused; real pieces are a small fraction of this.
constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
// The most tracks the synthesiser's player takes: with one more, it plays nothing at all.
constexpr int kMaxTracks = 127;
// The most events (notes, controllers, programs, system-exclusive messages) a piece may have
// within any stretch of kBurstMicros, all tracks together, and the most system-exclusive
// messages (e.g. resets) among them: denser pieces would keep the synthesiser from filling the
// audio buffers in time for seconds, so they are refused.
constexpr qint64 kBurstMicros = 10000;
constexpr int kMaxEventsPerBurst = 256;
constexpr int kMaxSysExPerBurst = 8;

// Checks a piece in memory: a .mid file, or a RIFF "RMID" file with its "data" chunk unwrapped.
// A valid piece comes back rebuilt from what was checked: a six-byte header followed by its "MTrk" chunks only, nothing else. The tracks follow the
// standard: running status only after a channel message (system-exclusive and meta events
// cancel it), data bytes below 0x80, the standard lengths for the meta events that have one
// (end of track 0, tempo 3 and not zero, SMPTE offset 5, time signature 4, key signature 2,
// channel prefix and port 1, sequence number 0 or 2), no empty system-exclusive message, no
// empty track, one track in a format-0 file, at most kMaxTracks.
std::optional<QByteArray> standardMidi(const QByteArray &file);

}
