// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the program's folder from the program file's name as the file system holds it.
#include "system/ProgramFolder.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ProgramFolderTest, IsFoundWhateverBytesItsNameHolds)
{
    QTemporaryDir scratch;
    const QByteArray base = QFile::encodeName(scratch.path());
    const struct
    {
        const char *name;
        QByteArray folder; // below the scratch folder
        bool isItsName;    // path() can be the folder's own name
    } cases[] = {
        {"plain ASCII", "game", true},
        {"UTF-8 Japanese", "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0", true},
        {"Latin-1, not UTF-8", "jeu-\xe9t\xe9", false},
        {"a lone continuation byte", "\x80", false},
        {"a byte that never occurs in UTF-8", "a\xff" "b", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray folder = base + '/' + c.folder;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QByteArray marker = folder + "/bgm.mid";
        FILE *file = std::fopen(marker.constData(), "w");
        ASSERT_TRUE(file);
        std::fputs("the music", file);
        std::fclose(file);

        const QString found = ProgramFolder::folderOf(folder + "/burrowix");
        ASSERT_FALSE(found.isEmpty());
        EXPECT_NE(found, QStringLiteral("/"));
        // The files beside the program are reached through what was found.
        EXPECT_EQ(readFile(found + QStringLiteral("/bgm.mid")), QByteArray("the music"));
        if (c.isItsName) {
            EXPECT_EQ(QFile::encodeName(found), folder);
        }
        // A new file made there lands in the real folder.
        QFile score(found + QStringLiteral("/tokuten.txt"));
        ASSERT_TRUE(score.open(QIODevice::WriteOnly));
        score.close();
        struct stat info = {};
        EXPECT_EQ(::stat((folder + "/tokuten.txt").constData(), &info), 0);
    }
}

TEST(ProgramFolderTest, ANameWithoutAFolderGivesNothing)
{
    EXPECT_EQ(ProgramFolder::folderOf("burrowix"), QString());
    EXPECT_EQ(ProgramFolder::folderOf("/burrowix"), QStringLiteral("/"));
    EXPECT_EQ(ProgramFolder::folderOf("/no/such/folder/\xff/burrowix"), QString());
}

}
