// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the private-profile reader and writer: any bytes as an INI file that gets one entry set.
#include "system/PrivateProfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray once = privateProfileWithEntry(file, "Burrowix", "Path", "/opt/burrowix");
    // Setting the same entry again changes nothing, and the entry is there as one whole line (a
    // last line without a line ending keeps having none).
    if (privateProfileWithEntry(once, "Burrowix", "Path", "/opt/burrowix") != once)
        __builtin_trap();
    if (!once.contains("Path=/opt/burrowix\n") && !once.contains("Path=/opt/burrowix\r\n") && !once.endsWith("Path=/opt/burrowix"))
        __builtin_trap();
    return 0;
}
