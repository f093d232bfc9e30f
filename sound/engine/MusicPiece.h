// SPDX-License-Identifier: GPL-3.0-or-later
// A piece of music loaded into the audio output, ready to play on its one music stream.
#pragma once

class MusicPiece
{
public:
    // Frees the piece; it must not be on the air (halt() it first). Freeing stops its
    // synthesiser, which takes a while: do it off the window's thread.
    virtual ~MusicPiece() = default;

    // Starts the piece from the beginning on the music stream, replacing whatever played there.
    // False if the output refused it.
    virtual bool play() = 0;
    // Stops the music stream at once. Call it only for the piece that last started.
    virtual void halt() = 0;

protected:
    MusicPiece() = default;
    MusicPiece(const MusicPiece &) = delete;
    MusicPiece &operator=(const MusicPiece &) = delete;
};
