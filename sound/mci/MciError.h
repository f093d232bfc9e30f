// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric error codes of the multimedia command layer and the texts shown for them.
#pragma once

#include <QString>

namespace MciError {
// The codes follow the numbering of the system's multimedia command interface.
constexpr int kNone = 0;
constexpr int kBase = 256;
constexpr int kUnrecognizedKeyword = kBase + 3;  // a word the command does not take
constexpr int kUnrecognizedCommand = kBase + 5;  // the first word is no command
constexpr int kInvalidDeviceName = kBase + 7;    // the alias is not open
constexpr int kMissingCommandString = kBase + 11;// an empty command
constexpr int kMissingParameter = kBase + 17;    // a keyword without its value, or no file to open
constexpr int kFileNotFound = kBase + 19;        // no such file
constexpr int kDuplicateAlias = kBase + 33;      // the alias is already open
constexpr int kMissingDeviceName = kBase + 36;   // play or close without an alias
constexpr int kNoClosingQuote = kBase + 38;      // a quoted file name without its closing quote
constexpr int kDuplicateFlags = kBase + 39;      // the same keyword twice
constexpr int kInvalidFile = kBase + 40;         // a file that is not a piece we can play

// Title of the box in which mciExecute reports a failed command.
inline const QString kBoxTitle = QStringLiteral("MCI エラー");

// The reason for an error code, one Japanese sentence; an unknown code is named by its number.
QString text(int code);

// The whole text of mciExecute's box: the reason, then the command that failed.
QString boxText(const QString &command, int code);
}
