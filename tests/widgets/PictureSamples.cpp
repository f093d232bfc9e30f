// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files for the start-up tests: sprite sheets that show which picture was painted, and
// files that must be refused as pictures.
#include "widgets/PictureSamples.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

QImage patternPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 13 + x) % 256, (x * y + 64) % 256));
    }
    return picture;
}

QByteArray encodePicture(const QImage &picture, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return data;
}

void writeBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(data), data.size());
}

QList<BadPicture> writeBadPictures(const QString &folder)
{
    using Problem = PictureFile::Problem;
    const QImage picture = patternPicture({128, 32});
    const QByteArray png = encodePicture(picture, "png");
    const QByteArray bmp = encodePicture(picture, "bmp");
    const QByteArray jpeg = encodePicture(picture, "jpg");
    // A few bytes of the compressed data turned into a marker that does not belong there.
    QByteArray corruptJpeg = jpeg;
    corruptJpeg.replace(jpeg.size() * 2 / 3, 4, QByteArray("\xff\xd5\xff\xd1", 4));
    // A whole one-pixel GIF: a real picture, but not of a kind this program reads.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
                         "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                         35);

    const QList<std::pair<BadPicture, QByteArray>> files = {
        {{"text file", folder + "/notes.png", Problem::NotAPicture}, "these are not pixels\n"},
        {{"empty file", folder + "/empty.bmp", Problem::NotAPicture}, {}},
        {{"GIF picture", folder + "/dot.gif", Problem::NotAPicture}, gif},
        {{"truncated PNG", folder + "/cut.png", Problem::Damaged}, png.left(png.size() / 2)},
        {{"truncated bitmap", folder + "/cut.bmp", Problem::Damaged}, bmp.left(bmp.size() - 100)},
        {{"truncated JPEG", folder + "/cut.jpg", Problem::Damaged}, jpeg.left(jpeg.size() * 3 / 4)},
        {{"corrupt JPEG", folder + "/corrupt.jpg", Problem::Damaged}, corruptJpeg},
    };
    QList<BadPicture> pictures;
    for (const auto &[bad, data] : files) {
        writeBytes(bad.path, data);
        pictures.append(bad);
    }
    // Files of a size no sprite sheet has, taking no room: a PNG header, then nothing.
    for (const auto &[name, file, size] : {std::tuple{"file just over the limit", "/large.png", PictureFile::kMaxBytes + 1},
                                           std::tuple{"sparse file of 6 GB", "/sparse.png", 6LL * 1024 * 1024 * 1024}}) {
        QFile big(folder + QLatin1String(file));
        EXPECT_TRUE(big.open(QIODevice::WriteOnly) && big.write(png.left(64)) == 64 && big.resize(size));
        pictures.append({name, big.fileName(), Problem::TooLarge});
    }
    // Not regular files: they would never end, or never begin.
    const QString fifo = folder + QStringLiteral("/pipe.png");
    EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    pictures.append({"named pipe", fifo, Problem::CannotOpen});
    pictures.append({"/dev/zero", QStringLiteral("/dev/zero"), Problem::CannotOpen});
    pictures.append({"/dev/urandom", QStringLiteral("/dev/urandom"), Problem::CannotOpen});
    QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.png"));
    pictures.append({"link to /dev/zero", folder + QStringLiteral("/zero.png"), Problem::CannotOpen});
    QDir(folder).mkdir(QStringLiteral("folder.png"));
    pictures.append({"folder", folder + "/folder.png", Problem::CannotOpen});
    pictures.append({"missing file", folder + "/missing.png", Problem::CannotOpen});
    return pictures;
}
