// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a picture file the user names, refusing anything that is not a whole, sound picture.
#pragma once

#include <QImage>
#include <QString>

namespace PictureFile {

// Larger files are refused without being read; a sprite sheet is a few kilobytes.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

enum class Problem {
    None,
    CannotOpen,  // no such file, a file that cannot be read, or not a regular file (a folder,
                 // a pipe, a device), symbolic links followed
    TooLarge,    // over kMaxBytes
    NotAPicture, // not a bitmap, JPEG, PNG or icon file
    Damaged,     // cut short or corrupt
};

// Reads the whole file and decodes it as a bitmap, JPEG, PNG or icon (the format is told from
// the contents, not from the name). A picture whose decoder runs out of data or reports corrupt
// data is refused rather than shown half drawn; a JPEG decoder's warning about bytes it skipped
// between markers is not a fault, since the picture is still decoded whole. On failure returns a null image and, when
// problem is given, says why there. Needs the QGuiApplication.
QImage load(const QString &path, Problem *problem = nullptr);

// The same checks and decoding on a file's bytes in memory.
QImage decode(const QByteArray &data, Problem *problem = nullptr);

}
