// SPDX-License-Identifier: GPL-3.0-or-later
// The process's sound: the command interpreter with its open aliases, and the audio output
// underneath, opened when something plays and closed again once nothing does.
#pragma once

#include "sound/mci/AliasTable.h"
#include "sound/engine/AudioModule.h"
#include "sound/engine/AudioSession.h"
#include "sound/engine/AudioWorker.h"
#include "sound/engine/WaveCache.h"

#include <QString>

#include <memory>

class SoundSystem
{
public:
    // No alias open and nothing loaded: the audio module and the output come when something is
    // played. The program makes one at start-up and hands it to the command layer.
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
    // the audio output could not be opened. Without `wait` it returns at once: the file is read
    // and checked once (again when it changes), and the worker plays it.
    bool playWave(const QString &file, bool wait);

    // Opens the audio output now unless opening it has failed before, waits for that, and says
    // whether it is open. Like any use of the output, it puts off the idle close.
    bool audioOpen();
    // Whether the audio output is open at this moment; opens nothing and never waits.
    bool audioOpened() const { return m_session.isOpen(); }

private:
    // The devices are closed first, in the destructor, which then waits for their last jobs and
    // closes the output; the threads, the session and the module go after.
    AudioModule m_module;
    AudioSession m_session{m_module, m_worker};
    AudioWorker m_worker;
    AudioWorker m_loader; // loads and frees the pieces, so that a hit never waits behind that
    WaveCache m_waves;
    AliasTable m_aliases;
};
