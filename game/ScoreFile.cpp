// The result file "tokuten.txt": the score of the last completed game against the author's record.
#include "game/ScoreFile.h"

#include "system/AnsiCodePage.h"

#include <QSaveFile>

namespace ScoreFile {

bool beatsAuthor(const QString &scoreText)
{
    return scoreText.toDouble() > kAuthorRecord;
}

QString text(const QString &scoreText)
{
    const QString verdict = beatsAuthor(scoreText) ? QStringLiteral("作者以上の腕前です。すごい。")
                                                   : QStringLiteral("作者以下。まだまだだ。がんばれ。");
    return QStringLiteral("前回の記録 : ") + scoreText + QStringLiteral("\r\n") + verdict + QStringLiteral("\r\n");
}

bool write(const QString &path, const QString &scoreText, QString *error)
{
    const QByteArray codeset = AnsiCodePage::name();
    const std::optional<QByteArray> bytes = AnsiCodePage::encode(text(scoreText), codeset);
    if (!bytes) {
        *error = QStringLiteral("文字コード %1 に変換できません").arg(QString::fromLatin1(codeset));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}
