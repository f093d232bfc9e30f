// The multimedia command strings and the wave player the sound procedures speak to, on SDL2_mixer.
#pragma once

#include <QString>
#include <QStringList>

// Flags of sndPlaySound.
constexpr unsigned SND_ASYNC = 0x1;     // return at once while the sound plays
constexpr unsigned SND_NODEFAULT = 0x2; // a sound that cannot be played stays silent

// Sends one command: "open <file> alias <name>" (the file may be in double quotes),
// "play <alias> [notify]", "close <alias>". Returns 0 on success or an MciError code: an
// unknown command or keyword, a file that is missing or cannot be played (the alias stays
// closed), an alias that is not open, an alias already in use. Returns at once; the music is
// loaded and played in the background. Without a sound device a valid file opens silently.
int mciSendString(const QString &command);

// Sends one command; when it fails, shows the error's text in a modal message box (owned by
// the active window) and returns when the user has closed it. Returns true on success.
bool mciExecute(const QString &command);

// Plays a wave file as the hit sound, stopping the previous one. With SND_ASYNC it returns at
// once, otherwise when the sound has ended. A file that is not a playable wave, or no sound
// device, is silent and gives false (there is no default sound); so do flags other than
// SND_ASYNC and SND_NODEFAULT. Returns true if the sound started.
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
