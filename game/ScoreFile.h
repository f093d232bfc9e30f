// The result file "tokuten.txt": the score of the last completed game against the author's record.
#pragma once

#include <QByteArray>
#include <QString>

namespace ScoreFile {
// The author's own record; a score counts as better only when strictly above it.
constexpr double kAuthorRecord = 4800;

inline const QString kFileName = QStringLiteral("tokuten.txt");

// Whether the score shown as scoreText beats the author's record.
bool beatsAuthor(const QString &scoreText);

// The file's two lines for the score shown as scoreText, each ended by CR LF.
QString text(const QString &scoreText);

// Replaces the file at path with text in the locale's character set. The new file is written
// beside the old one and renamed over it, so a failure leaves the old result as it was. On
// failure returns false and puts the reason into error.
bool write(const QString &path, const QString &scoreText, QString *error);
}
