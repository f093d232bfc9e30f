// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia commands recorded on their way through to the real command layer.
#include "support/MciRecorder.h"

MciRecorder::MciRecorder(MultimediaCommands &next)
    : m_next(next)
{
}

// Each call is recorded before it is handed on, so a call that fails or never returns in the real
// layer still shows in calls. The real layer's answer is returned unchanged.
int MciRecorder::mciSendString(const QString &command)
{
    calls.append(QStringLiteral("mciSendString: ") + command);
    return m_next.mciSendString(command);
}

bool MciRecorder::mciExecute(const QString &command)
{
    calls.append(QStringLiteral("mciExecute: ") + command);
    return m_next.mciExecute(command);
}

bool MciRecorder::sndPlaySound(const QString &file, unsigned flags)
{
    // The flags are written in decimal after one space, e.g. "sndPlaySound: hit.wav 1".
    calls.append(QStringLiteral("sndPlaySound: %1 %2").arg(file).arg(flags));
    return m_next.sndPlaySound(file, flags);
}

void MciRecorder::cueSound(const QString &file)
{
    calls.append(QStringLiteral("cueSound: ") + file);
    m_next.cueSound(file);
}
