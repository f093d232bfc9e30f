// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started as a user starts it, each run in a scratch folder with its own
// settings store and Windows folder.
#include "game/Round.h"
#include "system/AnsiCodePage.h"
#include "widgets/PictureSamples.h"
#include "support/ProgramPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int kRunTimeout = 120000; // milliseconds; generous for the sanitizer build
constexpr int kHoleOrigin = 30;
constexpr int kHoleStep = 60;
constexpr int kHoleSize = 32;

const QString kRefusal = QStringLiteral("「%1」を画像として読み込めませんでした。");

struct Outcome
{
    int exitCode = -1;
    bool exitedNormally = false;
    QString out; // what the message boxes said
    QString err;
};

class StartupProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        ASSERT_TRUE(QDir(m_scratch.path()).mkpath(QStringLiteral("windows")));
        m_program = installProgram(QStringLiteral("game"));
    }

    // Copies the built program with its audio module, music and hit sound into a new folder;
    // returns the folder.
    QString installProgram(const QString &name)
    {
        const QString folder = m_scratch.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(kScriptedProgramPath, folder + QStringLiteral("/burrowix")));
        EXPECT_TRUE(QFile::copy(kAudioModulePath, folder + QLatin1Char('/') + QFileInfo(kAudioModulePath).fileName()));
        EXPECT_TRUE(copyDefaultMedia(folder));
        return folder;
    }

    Outcome start(const QStringList &arguments, const QString &folder = {})
    {
        QFile::remove(shotPath());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_scratch.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("windir"), windowsFolder());
        environment.insert(QStringLiteral("BURROWIX_SCRIPTED_RUN"), shotPath());
        for (const QString &name : m_environment.keys()) {
            if (m_environment.value(name).isNull())
                environment.remove(name);
            else
                environment.insert(name, m_environment.value(name));
        }

        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_scratch.path());
        const QString program = (folder.isEmpty() ? m_program : folder) + QStringLiteral("/burrowix");
        if (m_runAs.isEmpty())
            process.start(program, arguments);
        else
            process.start(m_runAs.first(), m_runAs.mid(1) + QStringList{program} + arguments);
        Outcome run;
        if (!process.waitForFinished(kRunTimeout)) {
            ADD_FAILURE() << "the program did not end: " << process.errorString().toStdString();
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = process.exitCode();
        run.exitedNormally = process.exitStatus() == QProcess::NormalExit;
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_FALSE(run.err.contains(QStringLiteral("Sanitizer")) || run.err.contains(QStringLiteral("runtime error")))
            << run.err.toStdString();
        return run;
    }

    QString windowsFolder() const { return m_scratch.filePath(QStringLiteral("windows")); }
    QString registration() const { return windowsFolder() + QStringLiteral("/quillfen.ini"); }
    QString shotPath() const { return m_scratch.filePath(QStringLiteral("shot.png")); }
    QString storeFile() const { return m_scratch.filePath(QStringLiteral("config/Burrowix/Burrowix.conf")); }

    // Hole i's square in the picture of the window saved after its first painting.
    QImage holeSquare(int hole) const
    {
        const QImage shot(shotPath());
        return shot.copy(kHoleOrigin + kHoleStep * (hole % 3), kHoleOrigin + kHoleStep * (hole / 3), kHoleSize, kHoleSize)
            .convertToFormat(QImage::Format_RGB32);
    }

    void expectEveryHoleShows(const QImage &expected) const
    {
        ASSERT_TRUE(QFile::exists(shotPath()));
        const QImage cell = expected.convertToFormat(QImage::Format_RGB32);
        for (int hole = 0; hole < 9; ++hole)
            EXPECT_EQ(holeSquare(hole).copy(cell.rect()), cell) << "hole " << hole;
    }

    QTemporaryDir m_scratch;
    QString m_program;
    // Variables set for the runs (a null value removes one), and the command that runs the
    // program as another user (empty: as this one).
    QProcessEnvironment m_environment;
    QStringList m_runAs;
};

TEST_F(StartupProcessTest, WithoutArgumentShowsTheBuiltInSheetAndRecordsTheFolder)
{
    const Outcome run = start({});

    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(readFile(registration()), QByteArray("[Burrowix]\nPath=") + QFile::encodeName(m_program) + '\n');
    const QImage sheet(kSourceDir + QStringLiteral("/assets/sprites.bmp"));
    expectEveryHoleShows(sheet.copy(0, 0, kHoleSize, kHoleSize));
    // Both default files are there, so the settings store is not written.
    EXPECT_FALSE(QFile::exists(storeFile()));
}

TEST_F(StartupProcessTest, PictureOnTheCommandLineIsPaintedFromTheFirstPainting)
{
    const QImage sheet = patternPicture({128, 32});
    const QImage small = patternPicture({40, 20}).mirrored(true, false);
    const QString folder = m_scratch.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + QStringLiteral("/heads.png"), encodePicture(sheet, "png"));
    writeBytes(folder + QStringLiteral("/small.bmp"), encodePicture(small, "bmp"));
    writeBytes(folder + QStringLiteral("/my heads.png"), encodePicture(sheet, "png"));
    writeBytes(folder + QStringLiteral("/--help"), encodePicture(sheet, "png"));
    // Transparent, half transparent and opaque pixels: the holes show their colours as they are.
    QImage seeThrough = sheet.convertToFormat(QImage::Format_ARGB32);
    QImage seeThroughColours = sheet;
    for (int y = 0; y < seeThrough.height(); ++y) {
        for (int x = 0; x < seeThrough.width(); ++x) {
            const QRgb colour = sheet.pixel(x, y) | 0x80808080u; // bright enough to tell from black
            seeThrough.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), (x + y) % 3 * 127));
            seeThroughColours.setPixel(x, y, colour | 0xff000000u);
        }
    }
    writeBytes(folder + QStringLiteral("/see-through.png"), encodePicture(seeThrough, "png"));

    const struct
    {
        const char *name;
        QStringList arguments;
        QImage shown; // what every empty hole must show
    } cases[] = {
        {"a sprite sheet", {folder + "/heads.png"}, sheet.copy(0, 0, kHoleSize, kHoleSize)},
        // Copied as it is: no scaling, nothing beyond the picture's own pixels.
        {"a picture of another size", {folder + "/small.bmp"}, small.copy(0, 0, kHoleSize, small.height())},
        // The whole text is the name: two arguments joined by one blank.
        {"a name with a blank given as two arguments", {folder + "/my", "heads.png"}, sheet.copy(0, 0, kHoleSize, kHoleSize)},
        // Only "--help" or "--version" alone are options; a picture of that name is given with its folder.
        {"a picture named --help given with its folder", {folder + "/--help"}, sheet.copy(0, 0, kHoleSize, kHoleSize)},
        {"a sheet with transparent pixels", {folder + "/see-through.png"}, seeThroughColours.copy(0, 0, kHoleSize, kHoleSize)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = start(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        expectEveryHoleShows(c.shown);
    }
}

TEST_F(StartupProcessTest, PictureThatCannotBeLoadedEndsTheProgramWithoutShowingTheWindow)
{
    const QString folder = m_scratch.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QList<std::pair<QString, QStringList>> cases;
    for (const BadPicture &bad : writeBadPictures(folder))
        cases.append({QString::fromLatin1(bad.name), {bad.path}});
    writeBytes(folder + QStringLiteral("/heads.png"), encodePicture(patternPicture({128, 32}), "png"));
    cases.append({QStringLiteral("two arguments"), {folder + QStringLiteral("/heads.png"), QStringLiteral("extra.png")}});
    cases.append({QStringLiteral("a name in quotation marks"), {QLatin1Char('"') + folder + QStringLiteral("/heads.png\"")}});
    // Qt's own options are names like any other, and no such picture is there.
    cases.append({QStringLiteral("-reverse"), {QStringLiteral("-reverse")}});
    cases.append({QStringLiteral("-style fusion"), {QStringLiteral("-style"), QStringLiteral("fusion")}});
    cases.append({QStringLiteral("-platform offscreen before a picture"),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), folder + QStringLiteral("/heads.png")}});

    for (const auto &[name, arguments] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray registered = QByteArray("[Burrowix]\nPath=") + QFile::encodeName(m_program) + '\n';
        const Outcome run = start(arguments);

        EXPECT_TRUE(run.exitedNormally);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        // One message box, titled with the program's name, and the same text on standard error.
        const QString title = QStringLiteral("Burrowix\n");
        ASSERT_TRUE(run.out.startsWith(title)) << run.out.toStdString();
        const QString text = run.out.mid(title.size()).trimmed();
        EXPECT_TRUE(text.startsWith(kRefusal.arg(arguments.join(QLatin1Char(' '))))) << text.toStdString();
        EXPECT_TRUE(run.err.contains(text)) << run.err.toStdString();
        // The window never painted; the registration written at the start stays.
        EXPECT_FALSE(QFile::exists(shotPath()));
        EXPECT_EQ(readFile(registration()), registered);
    }
}

// Every argument is the picture's name, byte for byte: Qt takes none of them for itself (the
// window still comes up on the platform the environment names), and a name that is not UTF-8
// opens the file it names.
TEST_F(StartupProcessTest, TheArgumentsNameThePictureByteForByte)
{
    const QImage sheet = patternPicture({128, 32});
    const QImage mirrored = sheet.mirrored(true, false);
    const QImage flipped = sheet.mirrored(false, true);
    // The runs start in the scratch folder.
    writeBytes(m_scratch.filePath(QStringLiteral("-reverse")), encodePicture(sheet, "png"));
    writeBytes(m_scratch.filePath(QStringLiteral("-style fusion")), encodePicture(mirrored, "png"));
    const QByteArray odd = QFile::encodeName(m_scratch.path()) + "/heads-\xff\xfe.png";
    const QByteArray oddText = QFile::encodeName(m_scratch.path()) + "/text-\xff\xfe.png";
    // The scratch folder cannot remove names that no text holds.
    const auto removeOdd = qScopeGuard([&] {
        ::unlink(odd.constData());
        ::unlink(oddText.constData());
    });
    for (const auto &[path, bytes] : {std::pair{odd, encodePicture(flipped, "png")}, std::pair{oddText, QByteArray("not a picture\n")}}) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }

    const struct
    {
        const char *name;
        QStringList arguments;
        QImage shown;
    } cases[] = {
        {"-reverse", {"-reverse"}, sheet},
        {"-style fusion", {"-style", "fusion"}, mirrored},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = start(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        expectEveryHoleShows(c.shown.copy(0, 0, kHoleSize, kHoleSize));
    }

    // A QProcess argument is text, so the bytes that no text holds are passed on by a shell.
    const auto startWithBytes = [this](const char *name) {
        m_runAs = {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                   QStringLiteral("exec \"$0\" \"$(printf '%1-\\377\\376.png')\"").arg(QLatin1String(name))};
        const Outcome run = start({});
        m_runAs.clear();
        return run;
    };
    {
        SCOPED_TRACE("a picture named with bytes that are not UTF-8");
        const Outcome run = startWithBytes("heads");
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        expectEveryHoleShows(flipped.copy(0, 0, kHoleSize, kHoleSize));
    }
    {
        // The file is opened and refused for what it holds; the box names it as best text can.
        SCOPED_TRACE("a file that is not a picture, named with bytes that are not UTF-8");
        const Outcome run = startWithBytes("text");
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("Burrowix\n") + kRefusal.arg(QStringLiteral("text-\ufffd\ufffd.png"))
                               + QStringLiteral("\nビットマップ、JPEG、PNG、アイコンのどの形式でもありません。\n"));
        EXPECT_FALSE(QFile::exists(shotPath()));
    }
}

TEST_F(StartupProcessTest, AProgramFolderWhoseNameIsNotUtf8StillHoldsItsFiles)
{
    // The folder's name is Latin-1, which no UTF-8 text holds; the program is started through a
    // link with a plain name, and finds its real folder all the same.
    const QByteArray odd = QFile::encodeName(m_scratch.path()) + "/jeu-\xe9t\xe9";
    ASSERT_EQ(::mkdir(odd.constData(), 0755), 0);
    ASSERT_EQ(::symlink(odd.constData(), QFile::encodeName(m_scratch.filePath(QStringLiteral("link"))).constData()), 0);
    const QString folder = installProgram(QStringLiteral("link"));
    // The scratch folder cannot remove a name that no text holds: emptied through the link, the
    // folder goes by its bytes.
    const auto removeOdd = qScopeGuard([&] {
        QDir(folder).removeRecursively();
        ::rmdir(odd.constData());
    });

    const Outcome run = start({}, folder);

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString()) << "the music beside the program opened, so its close said nothing";
    EXPECT_TRUE(QFile::exists(shotPath()));
    // No record rather than a wrong one; nothing lands at the root of the file system.
    EXPECT_FALSE(readFile(registration()).contains("Path=\n"));
    EXPECT_FALSE(readFile(registration()).contains("Path=/proc/"));
    EXPECT_FALSE(QFile::exists(storeFile())) << "both default files were found";
}

// Without a Windows folder there is nowhere to register: nothing lands at the root of the file
// system (which root could write), and the game starts as always.
TEST_F(StartupProcessTest, WithoutAWindowsFolderNothingIsRegistered)
{
    const QString atRoot = QStringLiteral("/quillfen.ini");
    const bool wasThere = QFile::exists(atRoot);
    for (const QString &windir : {QString(), QStringLiteral("")}) {
        SCOPED_TRACE(windir.isNull() ? "unset" : "empty");
        m_environment.insert(QStringLiteral("windir"), windir);
        const Outcome run = start({});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(QFile::exists(shotPath())) << "the window came up";
        if (!wasThere) {
            EXPECT_FALSE(QFile::exists(atRoot));
            QFile::remove(atRoot);
        }
    }
    EXPECT_FALSE(QFile::exists(registration()));
}

TEST_F(StartupProcessTest, TheLaterStartsFolderIsRecordedAndTheRestOfTheFileKept)
{
    const QByteArray others("; shared by several programs\r\n[Other]\r\nPath=C:\\other\r\n\r\n[Burrowix]\r\nPath=C:\\old\r\nNote=kept\r\n");
    writeBytes(registration(), others);
    const QString later = installProgram(QStringLiteral("moved"));

    EXPECT_EQ(start({}).exitCode, 0);
    EXPECT_EQ(start({}, later).exitCode, 0);

    QByteArray expected = others;
    expected.replace("Path=C:\\old", "Path=" + QFile::encodeName(later));
    EXPECT_EQ(readFile(registration()), expected);
}

// A whole game, as a player who is not root plays it: the result goes beside the program when the
// player may write there, and into the player's own data folder when the program was installed
// where the player cannot write (root may write anywhere, so as root the game runs as "nobody").
TEST_F(StartupProcessTest, AWholeGameSavesTheResultBesideAWritableProgramElseInThePlayersDataFolder)
{
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    const QString home = m_scratch.filePath(QStringLiteral("player"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/runtime")));
    ASSERT_EQ(chmod(QFile::encodeName(home + QStringLiteral("/runtime")).constData(), 0700), 0);
    if (root) {
        ASSERT_EQ(chmod(QFile::encodeName(m_scratch.path()).constData(), 0755), 0);
        for (const QString &folder : {home, home + QStringLiteral("/runtime")})
            ASSERT_EQ(chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
        m_runAs = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")};
    }
    m_environment.insert(QStringLiteral("HOME"), home);
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), QString()); // unset: the default under HOME
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    m_environment.insert(QStringLiteral("BURROWIX_SCRIPTED_RUN"), home + QStringLiteral("/shot.png"));
    m_environment.insert(QStringLiteral("BURROWIX_SCRIPTED_GAME"), QStringLiteral("1"));

    const QString portable = installProgram(QStringLiteral("portable"));
    if (root) {
        ASSERT_EQ(chown(QFile::encodeName(portable).constData(), kNobody, kNobody), 0);
    }
    const QString installed = installProgram(QStringLiteral("installed"));
    ASSERT_EQ(chmod(QFile::encodeName(installed).constData(), 0555), 0);
    const QString dataFile = home + QStringLiteral("/.local/share/Burrowix/tokuten.txt");

    const QString announcements = QStringLiteral(
        "得点発表\n得点 0点\n保存\n得点は、tokuten.txtに保存されました。\n注意\nなお、もう一度プレイすると、今のデータは消えます。\n");
    const QByteArray result = AnsiCodePage::encode(Round().scoreFileText()).value();
    const struct
    {
        const char *name;
        QString folder;
        QString expected;
        QString untouched;
    } cases[] = {
        {"a copy in a folder the player may write", portable, portable + QStringLiteral("/tokuten.txt"), dataFile},
        {"a copy installed where the player may not write", installed, dataFile, installed + QStringLiteral("/tokuten.txt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = start({}, c.folder);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, announcements) << run.err.toStdString();
        EXPECT_EQ(readFile(c.expected), result);
        EXPECT_FALSE(QFile::exists(c.untouched));
        QFile::remove(c.expected);
    }
    chmod(QFile::encodeName(installed).constData(), 0755);
}

}
