// The multimedia command strings and the wave player the sound procedures speak to, on SDL2_mixer.
// Placeholder until the SDL2_mixer layer lands: records and accepts every call.
#include "platform/Mci.h"

namespace {
MciRecorder *activeRecorder = nullptr;

void record(const QString &line)
{
    if (activeRecorder)
        activeRecorder->calls.append(line);
}
}

int mciSendString(const QString &command)
{
    record(QStringLiteral("mciSendString: ") + command);
    return 0;
}

bool mciExecute(const QString &command)
{
    record(QStringLiteral("mciExecute: ") + command);
    return true;
}

bool sndPlaySound(const QString &file, unsigned flags)
{
    record(QStringLiteral("sndPlaySound: %1 %2").arg(file).arg(flags));
    return true;
}

MciRecorder::MciRecorder()
{
    activeRecorder = this;
}

MciRecorder::~MciRecorder()
{
    activeRecorder = nullptr;
}
