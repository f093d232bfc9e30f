// The process's sound: the command interpreter with its open aliases, and the audio output
// underneath, opened on first need and closed when the program ends.
#include "sound/mci/SoundSystem.h"

#include "sound/mci/MciCommand.h"
#include "sound/mci/MciError.h"
#include "sound/engine/MidiFile.h"
#include "sound/engine/WaveFile.h"

#include <utility>

namespace {
int openError(MediaError error)
{
    return error == MediaError::NotFound ? MciError::kFileNotFound : MciError::kInvalidFile;
}
}

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() = default;

bool SoundSystem::audioOpen()
{
    return m_module.output() != nullptr;
}

bool SoundSystem::audioOpened() const
{
    return m_module.openedOutput() != nullptr;
}

void SoundSystem::holdBackgroundWork()
{
    m_worker.hold();
}

void SoundSystem::startBackgroundWork()
{
    m_worker.release();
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
        MediaBytes midi = MidiFile::fromPath(command.file);
        if (midi.error != MediaError::None)
            return openError(midi.error);
        m_aliases.insert(command.alias, std::make_unique<MusicDevice>(std::move(midi.bytes), m_worker, m_module));
        return MciError::kNone;
    }
    case MciCommand::Verb::Play:
        if (MusicDevice *device = m_aliases.find(command.alias)) {
            m_worker.release(); // the piece is wanted now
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
        if (AudioOutput *output = m_module.openedOutput())
            output->stopHit();
        return false;
    }
    AudioOutput *output = m_module.output();
    return output && output->playHit(wave.bytes, wait);
}
