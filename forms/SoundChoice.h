// SPDX-License-Identifier: GPL-3.0-or-later
// What one group of the Options dialog means: the default file beside the program, or a file of
// the user's own named in the group's text box.
#pragma once

#include <QString>

#include <cstdint>

namespace SoundChoice {
// Indexes of the group's two option buttons.
constexpr std::int16_t kDefault = 0;
constexpr std::int16_t kOwnFile = 1;

// The option a group opens with: the default only when the current path is exactly the default
// path, letter case included.
std::int16_t optionFor(const QString &currentPath, const QString &defaultPath);

// The value OK stores for a group: "" for the default, otherwise the text box's text unchanged
// (an empty text box also means the default).
QString storedValue(std::int16_t option, const QString &text);

// The option after a browse: the user's own file when the chooser gave a path, the default when
// it gave nothing.
std::int16_t optionAfterBrowse(const QString &chosen);
}
