// The process's sound: the command interpreter with its open aliases, and the audio output
// underneath, opened on first need and closed when the program ends.
#pragma once

#include "sound/mci/AliasTable.h"
#include "sound/engine/AudioModule.h"
#include "sound/engine/AudioWorker.h"

#include <QString>

#include <memory>

class SoundSystem
{
public:
    // No alias open; the audio output opens on first need. The program makes one at start-up
    // and hands it to the command layer.
    SoundSystem();
    // Closes every alias, the hit sound and the audio output. Waits for a piece still loading.
    ~SoundSystem();
    SoundSystem(const SoundSystem &) = delete;
    SoundSystem &operator=(const SoundSystem &) = delete;

    // Runs one command string; 0 on success, otherwise an MciError code. A file that cannot be
    // played fails the open and leaves the alias closed. Without an audio output a valid file
    // still opens, and the device is silent.
    int send(const QString &command);
    // Plays a wave file as the hit sound, cutting off the previous one; `wait` returns when it
    // has ended. False (and the previous sound stopped) if the file is not a playable wave or
    // there is no audio output.
    bool playWave(const QString &file, bool wait);
    // Opens the audio output if that has not been tried yet; true if it is open.
    bool audioOpen();
    // Whether the audio output has been opened; opens nothing and never waits.
    bool audioOpened() const;

    // The slow work of sound (loading the audio module, opening the output, loading the music)
    // waits from holdBackgroundWork() until startBackgroundWork(), or until a piece is played
    // or a wave needs the output, so that it does not slow the window's first appearance.
    // Commands are answered meanwhile as always.
    void holdBackgroundWork();
    void startBackgroundWork();

private:
    // Destroyed in reverse order: the devices before the worker that loads and frees their
    // pieces, and that before the audio output.
    AudioModule m_module;
    AudioWorker m_worker;
    AliasTable m_aliases;
};
