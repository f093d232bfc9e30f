// SPDX-License-Identifier: GPL-3.0-or-later
// Where the result file goes: beside the program when its folder takes new files, else in the user's data folder.
#pragma once

#include <QString>

#include <functional>

namespace ScoreLocation {
// Tells whether a new file can be made in the folder.
using FolderCheck = std::function<bool(const QString &folder)>;

// Whether a new file can be made in the folder, found by making one (and removing it at once):
// the permission bits alone do not tell, since root may write anywhere on a read-write file
// system and nobody may write on a read-only one.
bool acceptsNewFiles(const QString &folder);

// The user's own folder for the game's data: $XDG_DATA_HOME/Burrowix, or ~/.local/share/Burrowix
// when the variable is unset, empty or not an absolute path. Not created here.
QString userDataFolder();

// The path of the file named fileName for a program in programFolder: beside the program when
// canWrite says its folder takes new files (the build tree, a portable copy), otherwise in
// userDataFolder(), which is then created if it is missing. A folder that cannot be created is
// left to the write that follows, which reports it.
QString path(const QString &programFolder, const QString &fileName, const FolderCheck &canWrite = acceptsNewFiles);
}
