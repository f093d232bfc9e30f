// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia command layer on the process's sound system, with its error box.
#include "sound/mci/Mci.h"

#include "sound/mci/MciError.h"
#include "sound/mci/SoundSystem.h"

Mci::Mci(SoundSystem &soundSystem, ErrorBox errorBox)
    : m_soundSystem(soundSystem)
    , m_errorBox(std::move(errorBox))
{
}

int Mci::mciSendString(const QString &command)
{
    return m_soundSystem.send(command);
}

bool Mci::mciExecute(const QString &command)
{
    const int error = m_soundSystem.send(command);
    if (error && m_errorBox)
        m_errorBox(MciError::boxText(command, error), MciError::kBoxTitle);
    return error == MciError::kNone;
}

bool Mci::sndPlaySound(const QString &file, unsigned flags)
{
    if (flags & ~(SND_ASYNC | SND_NODEFAULT))
        return false;
    return m_soundSystem.playWave(file, !(flags & SND_ASYNC));
}
