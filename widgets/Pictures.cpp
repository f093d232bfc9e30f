// SPDX-License-Identifier: GPL-3.0-or-later
// Loading pictures, from the program's built-in resources or from files the user names.
#include "widgets/Pictures.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>

namespace Pictures {

QPixmap load(const QString &path, QString *error)
{
    // The built-in pictures are what their names say: named, the format needs no probing of
    // every image plugin, and only the one decoder that reads it is loaded.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return QPixmap::fromImage(image);
}

QIcon gameIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/assets/game-icon"), QDir::Files);
    while (sizes.hasNext())
        icon.addPixmap(load(sizes.next()));
    return icon;
}

}
