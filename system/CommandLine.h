// SPDX-License-Identifier: GPL-3.0-or-later
// The argument text the program was started with.
#pragma once

#include <QString>

namespace CommandLine {
// Keeps the arguments' bytes as the program was given them, every one of them, before anything
// (the toolkit) can take some for itself. Called first thing in main().
void keep(int argc, const char *const *argv);

// The arguments after the program's name, joined by one blank, as text to show; the empty string
// when there are none or keep() was never called. Bytes that no text holds show as replacement
// characters.
QString text();

// A name that opens the file the arguments name: text() itself, or, when their bytes hold no
// text, a path through a descriptor to that file ("/proc/<pid>/fd/<n>"), which stays valid for
// as long as the program runs. A file that cannot be reached is named by text(), and fails to
// open as any missing file does.
QString fileName();
}
