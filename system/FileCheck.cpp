// Checking that a file can be opened for reading.
#include "system/FileCheck.h"

#include <QFile>

namespace FileCheck {

bool opensForReading(const QString &path)
{
    // QFile refuses to open a folder, which a plain open(2) would allow.
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

}
