// SPDX-License-Identifier: GPL-3.0-or-later
// The two options the program answers before it opens any window: --help and --version.
#pragma once

#include <QString>

#include <cstdio>
#include <optional>

namespace CommandLineOptions {
// The texts printed for --help and --version.
QString helpText(const QString &programName);
QString versionText();

// When the only argument is "--help" or "--version", writes its text to out and returns the exit
// status (0, or 1 when the text cannot be written); otherwise returns nothing and the arguments
// are the picture's name as always. Needs no QCoreApplication and no display.
std::optional<int> handle(int argc, const char *const *argv, std::FILE *out = stdout);
}
