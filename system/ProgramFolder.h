// SPDX-License-Identifier: GPL-3.0-or-later
// The folder that holds the program file, and the files that sit beside the program.
#pragma once

#include <QString>

namespace ProgramFolder {
// The folder of the running program (symbolic links resolved), without a trailing separator.
// Found from the file system's own bytes for the program file, so any folder name works: one
// whose bytes no text can hold is given as a path through a descriptor to it ("/proc/<pid>/fd/<n>"),
// which reaches the same folder for as long as the program runs.
QString path();

// False when path() is such a stand-in rather than the folder's own name: something kept for
// later runs or other programs (the registration) must not record it.
bool pathIsItsName();

// The folder of the program file named by these bytes, as path() gives it; empty when the name
// holds no folder or that folder cannot be reached.
QString folderOf(const QByteArray &programFile);

// The folder of the running program as the kernel names it, in its own bytes (a folder name need
// not be valid text in any encoding), without the trailing slash; empty if the kernel does not say.
QByteArray bytes();

}
