// The multimedia command strings and the wave player the sound procedures speak to, on SDL2_mixer.
#include "sound/mci/Mci.h"

#include "sound/mci/MciError.h"
#include "widgets/MessageBox.h"
#include "sound/mci/SoundSystem.h"

#include <QApplication>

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
    return SoundSystem::instance().send(command);
}

bool mciExecute(const QString &command)
{
    record(QStringLiteral("mciExecute: ") + command);
    const int error = SoundSystem::instance().send(command);
    if (error)
        showMessageBox(MciError::boxText(command, error), MciError::kBoxTitle, QApplication::activeWindow());
    return error == MciError::kNone;
}

bool sndPlaySound(const QString &file, unsigned flags)
{
    record(QStringLiteral("sndPlaySound: %1 %2").arg(file).arg(flags));
    if (flags & ~(SND_ASYNC | SND_NODEFAULT))
        return false;
    return SoundSystem::instance().playWave(file, !(flags & SND_ASYNC));
}

MciRecorder::MciRecorder()
{
    activeRecorder = this;
}

MciRecorder::~MciRecorder()
{
    activeRecorder = nullptr;
}
