// The built program started as a user starts it, each run in a scratch folder with its own
// settings store and Windows folder.
#include "widgets/PictureSamples.h"
#include "support/ProgramPaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        for (const char *media : {"bgm.mid", "hit.wav"})
            EXPECT_TRUE(QFile::copy(kSourceDir + QStringLiteral("/media/") + QLatin1String(media), folder + QLatin1Char('/') + QLatin1String(media)));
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

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start((folder.isEmpty() ? m_program : folder) + QStringLiteral("/burrowix"), arguments);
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

    const struct
    {
        const char *name;
        QStringList arguments;
        QImage shown; // what every empty hole must show
    } cases[] = {
        // Qt's own options are not part of the name.
        {"a sprite sheet", {"-platform", "offscreen", folder + "/heads.png"}, sheet.copy(0, 0, kHoleSize, kHoleSize)},
        // Copied as it is: no scaling, nothing beyond the picture's own pixels.
        {"a picture of another size", {folder + "/small.bmp"}, small.copy(0, 0, kHoleSize, small.height())},
        // The whole text is the name: two arguments joined by one blank.
        {"a name with a blank given as two arguments", {folder + "/my", "heads.png"}, sheet.copy(0, 0, kHoleSize, kHoleSize)},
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

}
