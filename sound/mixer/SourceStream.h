// SPDX-License-Identifier: GPL-3.0-or-later
// What the mixer reads for a piece of music: bytes in memory followed by a window of a file.
#pragma once

struct MusicSource;
struct SDL_RWops;

namespace SourceStream {

// A new stream over `source`'s head and file window, with its own copy of the head and its own
// duplicate of the file's descriptor, both released when the stream is closed (the mixer
// closes it with the piece). Reads go to the file at their offset, so pieces never share a
// file position. Null (with SDL's error set) if the descriptor cannot be duplicated.
SDL_RWops *open(const MusicSource &source);

}
