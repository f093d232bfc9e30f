// The multimedia command strings and the wave player the sound procedures speak to, on SDL2_mixer.
#pragma once

#include <QString>
#include <QStringList>

// Flags of sndPlaySound.
constexpr unsigned SND_ASYNC = 0x1;     // return at once while the sound plays
constexpr unsigned SND_NODEFAULT = 0x2; // a sound that cannot be played stays silent

// Sends one command ("open <file> alias <name>", "play <alias> [notify]", "close <alias>").
// Returns 0 on success or an error code.
int mciSendString(const QString &command);

// Sends one command; when it fails, shows the error's text in a modal message box.
// Returns true on success.
bool mciExecute(const QString &command);

// Plays a wave file, stopping the previous hit sound. Returns true if the sound started.
bool sndPlaySound(const QString &file, unsigned flags);

// Records every call above while it lives (the calls still go through), one line each:
// "mciSendString: <command>", "mciExecute: <command>", "sndPlaySound: <file> <flags>".
class MciRecorder
{
public:
    MciRecorder();
    ~MciRecorder();
    MciRecorder(const MciRecorder &) = delete;
    MciRecorder &operator=(const MciRecorder &) = delete;

    QStringList calls;
};
