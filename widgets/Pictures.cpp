// SPDX-License-Identifier: GPL-3.0-or-later
// Loading pictures, from the program's built-in resources or from files the user names.
#include "widgets/Pictures.h"

#include <QImageReader>

namespace Pictures {

QPixmap load(const QString &path, QString *error)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return QPixmap::fromImage(image);
}

}
