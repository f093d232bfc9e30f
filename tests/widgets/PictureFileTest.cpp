// Loading the command-line picture: whole pictures of each kind load, everything else is refused.
#include "widgets/PictureFile.h"
#include "widgets/PictureSamples.h"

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

TEST(PictureFileTest, RefusesWhatIsNotAWholePicture)
{
    QTemporaryDir folder;
    for (const BadPicture &bad : writeBadPictures(folder.path())) {
        SCOPED_TRACE(bad.name);
        PictureFile::Problem problem = PictureFile::Problem::None;
        EXPECT_TRUE(PictureFile::load(bad.path, &problem).isNull());
        EXPECT_EQ(problem, bad.problem);
    }
}

}
