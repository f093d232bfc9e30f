// Loading a picture file the user names, refusing anything that is not a whole, sound picture.
#pragma once

#include <QImage>
#include <QString>

namespace PictureFile {

enum class Problem {
    None,
    CannotOpen,  // no such file, a folder, or a file that cannot be read
    NotAPicture, // not a bitmap, JPEG, PNG or icon file
    Damaged,     // cut short or corrupt
};

// Reads the whole file and decodes it as a bitmap, JPEG, PNG or icon (the format is told from
// the contents, not from the name). A picture whose decoder runs out of data or reports corrupt
// data is refused rather than shown half drawn. On failure returns a null image and, when
// problem is given, says why there. Needs the QGuiApplication.
QImage load(const QString &path, Problem *problem = nullptr);

}
