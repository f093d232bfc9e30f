// SPDX-License-Identifier: GPL-3.0-or-later
// The sound behind the command layer: the files checked, the pieces loaded and the output played on two threads of its own.
#pragma once

#include "sound/engine/AudioBackend.h"
#include "sound/engine/MediaFile.h"

#include <QString>

#include <chrono>
#include <memory>

// Every member function is called from the window's thread and returns at once, or within
// kAnswerDeadline when it waits for the verdict on a file. The work runs on two threads:
//  - the loader reads and checks the music and hit-sound files, and loads and frees pieces (the
//    slow part of a play: a synthesiser starts and reads its instruments);
//  - the worker opens the output, starts and halts the music and plays the hit sound, so that
//    no other thread ever waits for the audio thread's lock, and a hit never waits behind a load.
// The output opens when a piece is cued or played or a hit sounds, stays open while a piece is
// loaded (from its play until its close, even once it has ended) and while anything can be heard, and
// closes kIdleClose after that, which ends SDL's audio thread and gives the memory back.
class AudioSession
{
public:
    // Long enough that a Stop followed by a Start, or a quick run of hits, keeps the output open.
    static constexpr std::chrono::milliseconds kIdleClose{2000};
    // How long the window's thread waits for the loader to look at a file. A file on storage that
    // takes longer is answered from what the loader last found at that path, and from then on
    // every answer comes from that at once, until the loader is quick again.
    static constexpr std::chrono::milliseconds kAnswerDeadline{500};
    // How long the end waits for the threads; one stuck in a sound server or on a file is left to
    // the end of the process.
    static constexpr std::chrono::milliseconds kEndDeadline{2000};
    // How many rounds through the loader the end waits for pieces still loading or being freed.
    static constexpr int kEndRounds = 100;

    // One piece of music opened by the command layer.
    struct Music;

    // Plays through the audio module.
    AudioSession();
    explicit AudioSession(std::unique_ptr<AudioBackend> backend);
    // Every piece must have been closed. Closes the output, waiting at most kEndDeadline.
    ~AudioSession();
    AudioSession(const AudioSession &) = delete;
    AudioSession &operator=(const AudioSession &) = delete;

    // Checks the music file at `path` on the loader: None if it is a piece the output can play,
    // otherwise why not (a refused file gets one line in the log). The piece is loaded only when
    // it is played. The returned piece must be closed, whatever the verdict.
    std::shared_ptr<Music> openMusic(const QString &path, MediaError *verdict);
    // Loads the piece and opens the output ahead of a play that is likely to follow (Start is
    // pressed and not yet let go), so that the play is heard at once. Without a play within
    // kIdleClose, the piece is freed and the output closes again; a later play loads it anew.
    void cueMusic(const std::shared_ptr<Music> &music);
    // Starts the piece from its beginning as soon as it is loaded; once started, it plays on or
    // stands at its end: a further play does nothing. Without an output the piece stays silent;
    // an output that could not be opened before is tried again.
    void playMusic(const std::shared_ptr<Music> &music);
    // Stops the piece if it plays and frees it.
    void closeMusic(const std::shared_ptr<Music> &music);

    // Reads and checks the wave file at `path` on the loader, after a piece it is loading, and
    // readies it on the output, so that the first hit with it is answered and mixed at once.
    void cueHit(const QString &path);
    // Plays the wave file at `path` as the hit sound, cutting off the previous one (read and
    // checked once, and again whenever the file changes). With `wait`, returns once the sound
    // has ended. False (and the previous sound stopped) if the file is not a playable wave or
    // there is no output.
    bool playHit(const QString &path, bool wait);

private:
    struct Core;
    Core *m_core; // owned; left behind if its threads do not end in time
};
