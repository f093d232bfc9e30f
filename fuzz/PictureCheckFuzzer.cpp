// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the picture loader's checks and Qt's decoders behind them: any bytes as a picture file.
#include "widgets/PictureFile.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The decoders (JPEG, icons) are plug-ins, found through the application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The decoders' warnings on every damaged input would drown the fuzzer's own output.
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio*=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PictureFile::Problem problem = PictureFile::Problem::None;
    const QImage image = PictureFile::decode(file, &problem);
    // A picture comes with no problem, and a problem with no picture.
    if (image.isNull() == (problem == PictureFile::Problem::None))
        __builtin_trap();
    return 0;
}
