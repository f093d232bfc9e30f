// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the command-line picture: whole pictures of each kind load, everything else is refused.
#include "widgets/PictureFile.h"
#include "widgets/PictureSamples.h"
#include "support/FileSystemTricks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PictureFileTest, LoadsWholePicturesOfEachKindAsTheyAre)
{
    QTemporaryDir folder;
    const QImage picture = patternPicture({40, 20});
    for (const char *format : {"png", "bmp", "jpg", "ico"}) {
        SCOPED_TRACE(format);
        // The name says nothing: the kind is told from the contents.
        const QString path = folder.filePath(QStringLiteral("heads.%1.picture").arg(format));
        writeBytes(path, encodePicture(picture, format));

        PictureFile::Problem problem = PictureFile::Problem::Damaged;
        const QImage loaded = PictureFile::load(path, &problem);
        EXPECT_EQ(problem, PictureFile::Problem::None);
        ASSERT_EQ(loaded.size(), picture.size());
        if (qstrcmp(format, "jpg") != 0) { // lossy
            EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), picture);
        }
    }
}

// libjpeg warns about stray bytes between markers (camera files have them) yet decodes every pixel.
TEST(PictureFileTest, LoadsAJpegWhoseDecoderOnlyWarnsAboutStrayBytes)
{
    QTemporaryDir folder;
    const QImage picture = patternPicture({40, 20});
    const QByteArray jpeg = encodePicture(picture, "jpg");
    const QImage clean = QImage::fromData(jpeg);
    // Before the quantisation tables: "Corrupt JPEG data: 3 extraneous bytes before marker 0xdb".
    const qsizetype tables = jpeg.indexOf("\xff\xdb");
    ASSERT_GT(tables, 0);
    QByteArray stray = jpeg;
    stray.insert(tables, QByteArray("\x00\x13\x37", 3));
    const QString path = folder.filePath(QStringLiteral("camera.jpg"));
    writeBytes(path, stray);

    PictureFile::Problem problem = PictureFile::Problem::Damaged;
    const QImage loaded = PictureFile::load(path, &problem);
    EXPECT_EQ(problem, PictureFile::Problem::None);
    EXPECT_EQ(loaded, clean) << "every pixel, as from the file without the stray bytes";
}

TEST(PictureFileTest, RefusesWhatIsNotAWholePicture)
{
    QTemporaryDir folder;
    for (const BadPicture &bad : writeBadPictures(folder.path())) {
        SCOPED_TRACE(bad.name);
        PictureFile::Problem problem = PictureFile::Problem::None;
        QImage loaded;
        EXPECT_TRUE(returnsWithoutWaitingOn(folder.filePath(QStringLiteral("pipe.png")), [&] { loaded = PictureFile::load(bad.path, &problem); }))
            << "the load waited on the pipe";
        EXPECT_TRUE(loaded.isNull());
        EXPECT_EQ(problem, bad.problem);
    }
}

}
