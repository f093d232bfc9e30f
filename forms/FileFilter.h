// SPDX-License-Identifier: GPL-3.0-or-later
// Filters of the file chooser: from the Windows list form ("description\0pattern\0") to Qt's form.
#pragma once

#include <QString>

namespace FileFilter {
// Translates a filter list given as description, NUL, pattern, NUL (repeated) into Qt's form:
// each entry becomes "description (pattern pattern)", its ";"-separated patterns separated by
// blanks, and entries are joined by ";;". The list ends at an empty description (the closing
// second NUL) or at a description without a pattern. An empty list gives "" (every file).
QString toQt(const QString &windowsFilter);
}
