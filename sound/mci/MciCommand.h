// SPDX-License-Identifier: GPL-3.0-or-later
// One command string of the multimedia command layer, taken apart into its verb and arguments.
#pragma once

#include <QString>

// The commands understood:
//   open <file> [alias <name>] [notify]   the file may be in double quotes: then it may hold blanks,
//                                         quotes and the words "alias" and "notify" (a quoted name
//                                         ends at the last quote after which the command reads well)
//   cue <name> [notify]                   readies the piece to play at once
//   play <name> [notify]
//   close <name> [notify]
// Words are separated by blanks or tabs; verbs and keywords are read without regard to case.
struct MciCommand
{
    enum class Verb { Open, Cue, Play, Close };

    // 0 when the text is a valid command, otherwise the MciError code that says why not;
    // the other fields are meaningful only when it is 0.
    int error = 0;
    Verb verb = Verb::Open;
    // open: the file name, quotes removed.
    QString file;
    // The device name: the alias given to open (the file name when there is none), or the
    // device that cue, play and close name.
    QString alias;
    // "notify" was given; nothing waits for the notification, so it changes nothing.
    bool notify = false;

    // Reads one command. Never fails other than through `error`.
    static MciCommand parse(const QString &text);
};
