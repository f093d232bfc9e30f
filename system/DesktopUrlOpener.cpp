// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a web or mail address through the desktop's URL handler.
#include "system/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopUrlOpener::shellExecute(QObject *, const QString &operation, const QString &file)
{
    if (operation != QStringLiteral("open"))
        return false;
    // Tolerant parsing keeps the text as the user sees it; "mailto:x@y" stays one mailto address.
    return QDesktopServices::openUrl(QUrl(file, QUrl::TolerantMode));
}
