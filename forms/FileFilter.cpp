// SPDX-License-Identifier: GPL-3.0-or-later
// Filters of the file chooser: from the Windows list form ("description\0pattern\0") to Qt's form.
#include "forms/FileFilter.h"

#include <QStringList>

namespace FileFilter {

QString toQt(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QChar(u'\0'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        patterns.removeAll(QString());
        entries.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

}
