// SPDX-License-Identifier: GPL-3.0-or-later
// The process's sound: the command interpreter with its open aliases, and the audio output
// underneath, opened when something plays and closed again once nothing does.
#include "sound/mci/SoundSystem.h"

#include "sound/mci/MciCommand.h"
#include "sound/mci/MciError.h"
#include "sound/engine/MusicFile.h"
#include "sound/engine/WaveFile.h"

#include <cstdio>
#include <future>
#include <utility>

namespace {
int openError(MediaError error)
{
    return error == MediaError::NotFound ? MciError::kFileNotFound : MciError::kInvalidFile;
}

// One line on stderr about a music file that cannot be played, or only in part; the music is
// opened again at every stop, so the same file is reported once, until another file is.
void reportMusic(const QString &path, const char *problem, const QByteArray &reason)
{
    static QString reported;
    if (std::exchange(reported, path) != path)
        std::fprintf(stderr, "burrowix: %s: %s: %s\n", problem, qPrintable(path), reason.constData());
}
}

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem()
{
    m_aliases.clear();
    // The closed devices' jobs go from the worker to the loader and back: follow the same path.
    std::promise<void> ended;
    m_worker.post([this, &ended] {
        m_loader.post([this, &ended] {
            m_worker.post([this, &ended] {
                m_session.end();
                ended.set_value();
            });
        });
    });
    ended.get_future().wait();
}

bool SoundSystem::audioOpen()
{
    std::promise<bool> opened;
    m_worker.postUrgent([this, &opened] { opened.set_value(m_session.output() != nullptr); });
    return opened.get_future().get();
}

int SoundSystem::send(const QString &text)
{
    const MciCommand command = MciCommand::parse(text);
    if (command.error)
        return command.error;

    switch (command.verb) {
    case MciCommand::Verb::Open: {
        if (m_aliases.find(command.alias))
            return MciError::kDuplicateAlias;
        // Any music the mixer plays, told by its contents and checked with its own decoders.
        MusicFile::Opened music = MusicFile::fromPath(command.file, m_module.decoderCheck());
        if (music.error != MediaError::None) {
            if (music.error == MediaError::Unusable)
                reportMusic(command.file, "the music cannot be played", music.reason);
            return openError(music.error);
        }
        if (!music.reason.isEmpty())
            reportMusic(command.file, "the music is played only in part", music.reason);
        m_aliases.insert(command.alias, std::make_unique<MusicDevice>(std::move(music.source), m_worker, m_loader, m_session));
        return MciError::kNone;
    }
    case MciCommand::Verb::Play:
        if (MusicDevice *device = m_aliases.find(command.alias)) {
            device->play();
            return MciError::kNone;
        }
        return MciError::kInvalidDeviceName;
    case MciCommand::Verb::Close:
        return m_aliases.remove(command.alias) ? MciError::kNone : MciError::kInvalidDeviceName;
    }
    return MciError::kUnrecognizedCommand;
}

bool SoundSystem::playWave(const QString &file, bool wait)
{
    const MediaBytes wave = m_waves.get(file);
    if (wave.error != MediaError::None) {
        m_worker.postUrgent([this] { m_session.stopHit(); });
        return false;
    }
    if (!wait) {
        m_worker.postUrgent([this, bytes = wave.bytes] { m_session.playHit(bytes, false); });
        return !m_session.unusable();
    }
    std::promise<bool> ended;
    m_worker.postUrgent([this, &ended, bytes = wave.bytes] { ended.set_value(m_session.playHit(bytes, true)); });
    return ended.get_future().get();
}
