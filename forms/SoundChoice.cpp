// SPDX-License-Identifier: GPL-3.0-or-later
// What one group of the Options dialog means: the default file beside the program, or a file of
// the user's own named in the group's text box.
#include "forms/SoundChoice.h"

namespace SoundChoice {

std::int16_t optionFor(const QString &currentPath, const QString &defaultPath)
{
    return currentPath == defaultPath ? kDefault : kOwnFile;
}

QString storedValue(std::int16_t option, const QString &text)
{
    return option == kDefault ? QString() : text;
}

std::int16_t optionAfterBrowse(const QString &chosen)
{
    return chosen.isEmpty() ? kDefault : kOwnFile;
}

}
