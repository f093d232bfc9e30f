// SPDX-License-Identifier: GPL-3.0-or-later
// The result file "tokuten.txt": written in the locale's character set, replacing the last result.
#pragma once

#include <QString>

namespace ScoreFile {
inline const QString kFileName = QStringLiteral("tokuten.txt");

// Replaces the file at path with text in the locale's character set, or in UTF-8 where that
// cannot hold the text. The new file is written beside the old one and renamed over it, so a
// failure leaves the old result as it was. On failure returns false and puts the reason, for the
// player to read, into error.
bool write(const QString &path, const QString &text, QString *error);
}
