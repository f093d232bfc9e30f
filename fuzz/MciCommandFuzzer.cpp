// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the command parser of the multimedia command layer: any text as a command string.
#include "sound/mci/MciCommand.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const MciCommand command = MciCommand::parse(text);
    // A valid command always names a device.
    if (command.error == 0 && command.alias.isEmpty())
        __builtin_trap();
    return 0;
}
