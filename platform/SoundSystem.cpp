// The process's sound: the command interpreter with its open aliases, the hit sound and the audio
// output underneath, opened on first need and closed when the program ends.
#include "platform/SoundSystem.h"

#include "platform/AudioDevice.h"
#include "platform/AudioWorker.h"
#include "platform/HitSound.h"
#include "platform/MciCommand.h"
#include "platform/MciError.h"
#include "platform/MidiFile.h"
#include "platform/WaveFile.h"

#include <utility>

namespace {
// Lives until the program ends, when its destruction closes the audio output.
std::unique_ptr<SoundSystem> &holder()
{
    // Created by the first call to instance and destroyed by shutdown; a later instance call
    // builds a fresh system.
    static std::unique_ptr<SoundSystem> system;
    return system;
}

int openError(MediaError error)
{
    // Every failure other than a missing file is reported as an invalid file.
    return error == MediaError::NotFound ? MciError::kFileNotFound : MciError::kInvalidFile;
}
}

SoundSystem &SoundSystem::instance()
{
    std::unique_ptr<SoundSystem> &system = holder();
    if (!system)
        system.reset(new SoundSystem);
    return *system;
}

void SoundSystem::shutdown()
{
    holder().reset();
}

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem()
{
    // Hit sound and aliases go first, since closing a device may post a free job to the worker;
    // destroying the worker then runs those jobs before the audio output closes.
    m_hit.reset();
    m_aliases.clear();
    m_worker.reset();
    m_audio.reset();
}

bool SoundSystem::audioOpen()
{
    // Only the first call tries to open the output, so a failed open is never retried; m_audio is
    // non-null afterwards.
    if (!std::exchange(m_audioTried, true)) {
        m_audio = std::make_unique<AudioDevice>();
        if (m_audio->isOpen()) {
            m_worker = std::make_unique<AudioWorker>();
            m_hit = std::make_unique<HitSound>();
        }
    }
    return m_audio->isOpen();
}

int SoundSystem::send(const QString &text)
{
    const MciCommand command = MciCommand::parse(text);
    if (command.error)
        return command.error;

    switch (command.verb) {
    case MciCommand::Verb::Open: {
        // The alias is checked before the file is read, so a duplicate never touches the disk.
        if (m_aliases.find(command.alias))
            return MciError::kDuplicateAlias;
        MediaBytes midi = MidiFile::fromPath(command.file);
        if (midi.error != MediaError::None)
            return openError(midi.error);
        // When the output failed, m_worker stays null and the device skips loading, so the piece
        // stays silent.
        audioOpen();
        m_aliases.insert(command.alias, std::make_unique<MusicDevice>(std::move(midi.bytes), m_worker.get()));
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
    const MediaBytes wave = WaveFile::fromPath(file);
    if (wave.error != MediaError::None) {
        // m_hit exists only once the output opened.
        if (m_hit)
            m_hit->stop();
        return false;
    }
    // The short circuit keeps m_hit from being used when the output is closed.
    return audioOpen() && m_hit->play(wave.bytes, wait);
}
