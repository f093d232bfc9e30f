// SPDX-License-Identifier: GPL-3.0-or-later
// Checking that a file can be opened for reading.
#include "system/FileCheck.h"

#include "system/RegularFile.h"

namespace FileCheck {

bool opensForReading(const QString &path)
{
    return RegularFile::opensForReading(path);
}

}
