// SPDX-License-Identifier: GPL-3.0-or-later
// The result file "tokuten.txt": written in the locale's character set, replacing the last result.
#include "game/ScoreFile.h"

#include "system/AnsiCodePage.h"
#include "system/ReplaceFile.h"
#include "system/WriteFailure.h"

namespace ScoreFile {

bool write(const QString &path, const QString &text, QString *error)
{
    // A locale whose character set cannot hold the text (an 8-bit one of another language) gets
    // UTF-8, as the C locale does: a result in UTF-8 is better than none.
    const QByteArray bytes = AnsiCodePage::encode(text).value_or(text.toUtf8());
    if (const int failure = ReplaceFile::write(path, bytes)) {
        *error = WriteFailure::reason(failure);
        return false;
    }
    return true;
}

}
