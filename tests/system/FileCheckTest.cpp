// SPDX-License-Identifier: GPL-3.0-or-later
// Which files count as files that can be opened, and reading one whole, on real files of every kind.
#include "system/FileCheck.h"
#include "system/RegularFile.h"
#include "support/FileSystemTricks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Status = RegularFile::Status;

// Fills a scratch folder with one file of each kind the checks must tell apart: a regular file,
// links to it and to special files, a named pipe, a dangling link and a bound Unix socket.
class FileKinds : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile file(path("plain.mid"));
        // Exactly four bytes must land, since the Ok cases expect to read back "MThd" and nothing
        // else.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("MThd") == 4);
        file.close();
        ASSERT_TRUE(QFile::link(path("plain.mid"), path("link.mid")));
        // The pipe never gets a writer, so a blocking open of it for reading would wait forever;
        // that is what the tests below guard against.
        ASSERT_TRUE(makeFifo(path("pipe.mid")));
        ASSERT_TRUE(QFile::link(path("pipe.mid"), path("pipe-link.mid")));
        ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling.mid")));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.mid")));
        // A socket file: open(2) refuses it with ENXIO.
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path("socket.mid"));
        // Strictly less than sun_path's size leaves room for the terminating zero, which the
        // zeroed address already holds after the copied name.
        ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
        std::copy(name.begin(), name.end(), address.sun_path);
        // bind is what creates the socket file at that path in the scratch folder.
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    }

    // Only the descriptor is closed here; the socket file goes with the temporary folder.
    void TearDown() override { ::close(m_socket); }

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
    int m_socket = -1;
};

struct KindCase
{
    const char *name;
    // A name starting with '/' is used as it stands, an empty name stays empty, anything else is
    // joined to the scratch folder.
    const char *file; // in the scratch folder, or an absolute path
    // Also decides the other expectations: opensForReading must be true and the bytes "MThd" only
    // when this is Ok.
    Status status;    // of a read with a generous limit
};

const KindCase kKinds[] = {
    {"a regular file", "plain.mid", Status::Ok},
    {"a link to a regular file", "link.mid", Status::Ok},
    {"no such file", "missing.mid", Status::Missing},
    {"a dangling link", "dangling.mid", Status::Missing},
    {"a name under a file", "plain.mid/x", Status::Missing},
    {"an empty name", "", Status::Missing},
    {"a folder", ".", Status::NotRegular},
    {"a named pipe without a writer", "pipe.mid", Status::NotRegular},
    {"a link to a named pipe", "pipe-link.mid", Status::NotRegular},
    {"a socket", "socket.mid", Status::NotRegular},
    {"a link to /dev/zero", "zero.mid", Status::NotRegular},
    {"/dev/null", "/dev/null", Status::NotRegular},
    {"/dev/urandom", "/dev/urandom", Status::NotRegular},
};

TEST_F(FileKinds, OnlyARegularFileOpensAndNothingBlocks)
{
    for (const KindCase &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // For example "pipe.mid" becomes the scratch path, "/dev/null" stays as is, and "" becomes
        // an empty QString rather than the folder's own path, which would be a folder.
        const QString file = *kind.file == '/' ? QString::fromLatin1(kind.file)
            : *kind.file ? path(kind.file) : QString();
        bool opens = false;
        RegularFile::Contents contents;
        // Both calls run inside the guard for every case, so a blocking open through the pipe or
        // the link to it shows as a failure instead of hanging the test.
        EXPECT_TRUE(returnsWithoutWaitingOn(path("pipe.mid"), [&] {
            opens = FileCheck::opensForReading(file);
            contents = RegularFile::read(file, 1024);
        })) << "the check waited on the pipe";
        // The quick check and the full read must agree: only a regular file that reads as Ok
        // counts as openable, and every failing status leaves the bytes empty.
        EXPECT_EQ(opens, kind.status == Status::Ok);
        EXPECT_EQ(contents.status, kind.status);
        EXPECT_EQ(contents.bytes, kind.status == Status::Ok ? QByteArray("MThd") : QByteArray());
    }
}

TEST_F(FileKinds, AFileThatCannotBeReadDoesNotOpen)
{
    // The file loses all read permission while the folder stays enterable by group and others, so
    // the check reaches the file and must fail on reading it: Unreadable, not Missing.
    ASSERT_TRUE(QFile::setPermissions(path("plain.mid"), QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    const QString file = path("plain.mid");
    EXPECT_TRUE(asUnprivilegedUser([&] {
        return !FileCheck::opensForReading(file) && RegularFile::read(file, 1024).status == Status::Unreadable;
    }));
}

// The limit is inclusive: 100 bytes read whole with a limit of 100, while a limit of 99 gives
// TooLarge and no partial bytes.
TEST(RegularFileRead, AFileOverTheLimitIsNotReadAtAll)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(QByteArray(100, 'x')) == 100);
    file.close();
    EXPECT_EQ(RegularFile::read(path, 100).bytes, QByteArray(100, 'x'));
    EXPECT_EQ(RegularFile::read(path, 99).status, Status::TooLarge);

    // Six gigabytes that take no room: refused at once, without the memory to hold them.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(6LL * 1024 * 1024 * 1024));
    file.close();
    // A 64 MiB limit against 6 GiB must be refused from the size alone.
    EXPECT_EQ(RegularFile::read(path, 64 * 1024 * 1024).status, Status::TooLarge);
    // Size plays no part in the quick check, so the same oversized file still counts as one that
    // opens.
    EXPECT_TRUE(FileCheck::opensForReading(path));
}

}
