// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia command layer: reads the command strings, keeps the open aliases and shows the error box.
#include "sound/mci/Mci.h"

#include "sound/mci/MciCommand.h"
#include "sound/mci/MciError.h"

Mci::Mci(AudioSession &session, ErrorBox errorBox)
    : m_session(session)
    , m_errorBox(std::move(errorBox))
{
}

// Closes every music still open under an alias.
Mci::~Mci()
{
    for (const auto &[alias, music] : m_aliases)
        m_session.closeMusic(music);
}

int Mci::mciSendString(const QString &text)
{
    const MciCommand command = MciCommand::parse(text);
    // Parse errors are returned unchanged.
    if (command.error)
        return command.error;

    // Case-folded so that "Song" and "SONG" name the same alias.
    const QString alias = command.alias.toCaseFolded();
    const auto open = m_aliases.find(alias);
    switch (command.verb) {
    case MciCommand::Verb::Open: {
        // A duplicate alias is refused before any file is opened.
        if (open != m_aliases.end())
            return MciError::kDuplicateAlias;
        MediaError verdict = MediaError::None;
        std::shared_ptr<AudioSession::Music> music = m_session.openMusic(command.file, &verdict);
        // Only NotFound maps to file not found. Every other failure is an invalid file, and
        // nothing is stored under the alias.
        if (verdict == MediaError::NotFound)
            return MciError::kFileNotFound;
        if (verdict != MediaError::None)
            return MciError::kInvalidFile;
        m_aliases.emplace(alias, std::move(music));
        return MciError::kNone;
    }
    case MciCommand::Verb::Cue:
        // Cue, Play and Close on an alias that is not open all fail the same way.
        if (open == m_aliases.end())
            return MciError::kInvalidDeviceName;
        m_session.cueMusic(open->second);
        return MciError::kNone;
    case MciCommand::Verb::Play:
        if (open == m_aliases.end())
            return MciError::kInvalidDeviceName;
        m_session.playMusic(open->second);
        return MciError::kNone;
    case MciCommand::Verb::Close:
        if (open == m_aliases.end())
            return MciError::kInvalidDeviceName;
        // The session closes the music before the alias is forgotten, so the alias can be opened
        // again.
        m_session.closeMusic(open->second);
        m_aliases.erase(open);
        return MciError::kNone;
    }
    return MciError::kUnrecognizedCommand;
}

bool Mci::mciExecute(const QString &command)
{
    const int error = mciSendString(command);
    // The box shows only on an error, and only if a box callback was given.
    if (error && m_errorBox)
        m_errorBox(MciError::boxText(command, error), MciError::kBoxTitle);
    return error == MciError::kNone;
}

bool Mci::sndPlaySound(const QString &file, unsigned flags)
{
    // Any flag besides SND_ASYNC and SND_NODEFAULT refuses the call without playing.
    if (flags & ~(SND_ASYNC | SND_NODEFAULT))
        return false;
    // Plays synchronously unless SND_ASYNC is set.
    return m_session.playHit(file, !(flags & SND_ASYNC));
}

void Mci::cueSound(const QString &file)
{
    m_session.cueHit(file);
}
