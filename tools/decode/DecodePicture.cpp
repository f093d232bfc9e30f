// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: decodes a built-in picture with Qt's own readers into a form that needs no plugin.
//
//   burrowix_decode_picture INPUT OUTPUT.bmp
//       writes INPUT's pixels as an uncompressed bitmap;
//   burrowix_decode_picture --icon INPUT.ico OUTDIR SIZE...
//       writes OUTDIR/SIZE.png for each size the icon holds, the picture Qt's icon shows at that
//       size (the deepest of the icon's images of that size), alpha kept; fails unless the icon
//       holds exactly the sizes given.
//
// The program then shows the very pixels Qt would have decoded from INPUT without loading that
// format's decoder (for a JPEG, libjpeg and Qt's plugin; for an icon, Qt's ICO plugin) while it
// starts.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>

#include <algorithm>
#include <cstdio>

namespace {

bool write(const QImage &image, const QString &path, const char *format)
{
    QImageWriter writer(path, format);
    // Stored, not deflated: the program reads it without inflating anything.
    writer.setCompression(0);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "burrowix_decode_picture: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

int decodePicture(const QString &input, const QString &output)
{
    QImageReader reader(input);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "burrowix_decode_picture: %s: %s\n", qPrintable(input), qPrintable(reader.errorString()));
        return 1;
    }
    return write(image, output, "bmp") ? 0 : 1;
}

int decodeIcon(const QString &input, const QDir &output, QList<int> sides)
{
    // QIcon, as the program used it: for each size it keeps the deepest of the file's images.
    const QIcon icon(input);
    QList<int> found;
    for (const QSize &size : icon.availableSizes())
        found.append(size.width());
    std::sort(found.begin(), found.end());
    std::sort(sides.begin(), sides.end());
    if (found != sides) {
        std::fprintf(stderr, "burrowix_decode_picture: %s: holds other sizes than the build lists\n", qPrintable(input));
        return 1;
    }
    for (const int side : sides) {
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        if (image.size() != QSize(side, side)
            || !write(image, output.filePath(QString::number(side) + QStringLiteral(".png")), "png"))
            return 1;
    }
    return 0;
}

}

int main(int argc, char *argv[])
{
    // The icon's pixmaps need a GUI application; the build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && !args[0].startsWith(QLatin1String("--")))
        return decodePicture(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]));
    if (args.size() >= 4 && args[0] == QLatin1String("--icon")) {
        QList<int> sides;
        for (const QString &arg : args.mid(3)) {
            bool ok = false;
            sides.append(arg.toInt(&ok));
            if (!ok || sides.last() <= 0) {
                std::fprintf(stderr, "burrowix_decode_picture: not a size: %s\n", qPrintable(arg));
                return 2;
            }
        }
        return decodeIcon(QFile::decodeName(argv[2]), QDir(QFile::decodeName(argv[3])), sides);
    }
    std::fprintf(stderr, "usage: burrowix_decode_picture INPUT OUTPUT.bmp\n"
                         "       burrowix_decode_picture --icon INPUT.ico OUTDIR SIZE...\n");
    return 2;
}
