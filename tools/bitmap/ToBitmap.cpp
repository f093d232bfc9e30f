// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: decodes a picture with Qt's own reader and writes its pixels as an uncompressed bitmap.
//
//   burrowix_to_bitmap INPUT OUTPUT.bmp
//
// The program then shows the very pixels Qt would have decoded from INPUT without loading that
// format's decoder (for a JPEG, libjpeg and Qt's plugin) while it starts.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: burrowix_to_bitmap INPUT OUTPUT.bmp\n");
        return 2;
    }
    // The image plugins are found through the application.
    QCoreApplication app(argc, argv);
    QImageReader reader(QFile::decodeName(argv[1]));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "burrowix_to_bitmap: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    QImageWriter writer(QFile::decodeName(argv[2]), "bmp");
    if (!writer.write(image)) {
        std::fprintf(stderr, "burrowix_to_bitmap: %s: %s\n", argv[2], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
