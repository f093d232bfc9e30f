// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia commands recorded on their way through to the real command layer.
#pragma once

#include "sound/mci/MultimediaCommands.h"

#include <QStringList>

// Records every call, one line each: "mciSendString: <command>", "mciExecute: <command>",
// "sndPlaySound: <file> <flags>", "cueSound: <file>", and hands it on to the real layer, whose
// answer it returns.
class MciRecorder : public MultimediaCommands
{
public:
    // next is not owned and must outlive the recorder.
    explicit MciRecorder(MultimediaCommands &next);

    int mciSendString(const QString &command) override;
    bool mciExecute(const QString &command) override;
    bool sndPlaySound(const QString &file, unsigned flags) override;
    void cueSound(const QString &file) override;

    QStringList calls;

private:
    MultimediaCommands &m_next;
};
