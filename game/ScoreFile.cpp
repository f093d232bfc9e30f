// SPDX-License-Identifier: GPL-3.0-or-later
// The result file "tokuten.txt": written in the locale's character set, replacing the last result.
#include "game/ScoreFile.h"

#include "system/AnsiCodePage.h"

#include <QSaveFile>

namespace ScoreFile {

bool write(const QString &path, const QString &text, QString *error)
{
    const QByteArray codeset = AnsiCodePage::name();
    const std::optional<QByteArray> bytes = AnsiCodePage::encode(text, codeset);
    if (!bytes) {
        *error = QStringLiteral("文字コード %1 に変換できません").arg(QString::fromLatin1(codeset));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // write() only fills QSaveFile's buffer; a full disk shows in the flush, and commit() would
    // rename the short file over the old result without saying so.
    if (file.write(*bytes) != bytes->size() || !file.flush()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}
