// SPDX-License-Identifier: GPL-3.0-or-later
// The sound paths from the per-user settings store, with the check of each file and its defaults.
#include "system/SettingsStore.h"
#include "sound/SoundSettings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <optional>

namespace {

// A stored value or an expected one; "{own}" stands for the folder of the user's own files and
// "{program}" for the program's folder.
using Value = std::optional<QString>;

// One row of the table: what the store holds before loading, whether the two default files are
// created in the program folder, the paths expected after LoadSoundSettings, the keys expected in
// the store afterwards, and whether the store file may change.
struct Case
{
    const char *name;
    Value storedBgm; // nothing: no key in the store
    Value storedWav;
    bool defaultsPresent;
    QString bgmPath;
    QString wavPath;
    Value bgmAfter; // the store's keys afterwards
    Value wavAfter;
    // When false, the test also requires the store file's bytes to be unchanged after loading;
    // when true, nothing about the bytes is checked.
    bool storeWritten;
};

// gtest finds this overload by argument lookup and prints only the case name for a failing
// parameter, instead of the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The placeholders are replaced by expand() only when used, because the temporary folders' paths
// exist only once a fixture is built.
const QString kOwnMusic = QStringLiteral("{own}/tune.mid");
const QString kOwnSound = QStringLiteral("{own}/knock.wav");
const QString kDefaultMusic = QStringLiteral("{program}/bgm.mid");
const QString kDefaultSound = QStringLiteral("{program}/hit.wav");
// SetUp creates a file whose name is these three blanks in the own folder, which is also the
// current folder during the test, so three blanks name an existing file while the two blanks of
// another case name none.
const QString kBlanks = QStringLiteral("   ");

// Example, "own music file missing": {own}/gone.mid is never created, so BgmPath must fall back to
// {program}/bgm.mid, the music key must be rewritten to "", the hit-sound key is kept, and the
// store is written.
const Case kCases[] = {
    {"empty store, both defaults present", {}, {}, true, kDefaultMusic, kDefaultSound, {}, {}, false},
    {"empty values mean the defaults", "", "", true, kDefaultMusic, kDefaultSound, "", "", false},
    {"own files that exist", kOwnMusic, kOwnSound, true, kOwnMusic, kOwnSound, kOwnMusic, kOwnSound, false},
    {"own music file missing", "{own}/gone.mid", kOwnSound, true, kDefaultMusic, kOwnSound, "", kOwnSound, true},
    {"own hit sound missing, music present", kOwnMusic, "{own}/gone.wav", true, kOwnMusic, kDefaultSound, kOwnMusic, "", true},
    // Both are checked in one run, so the stale hit-sound choice goes at once too.
    {"both own files missing", "{own}/gone.mid", "{own}/gone.wav", true, kDefaultMusic, kDefaultSound, "", "", true},
    {"blanks naming a file, used as they are", kBlanks, {}, true, kBlanks, kDefaultSound, kBlanks, {}, false},
    {"blanks naming nothing", "  ", {}, true, kDefaultMusic, kDefaultSound, "", {}, true},
    {"own path naming a folder", "{own}", "{own}/", true, kDefaultMusic, kDefaultSound, "", "", true},
    // The default is not checked again: the key is created, the path stays the default.
    {"empty store, no files beside the program", {}, {}, false, kDefaultMusic, kDefaultSound, "", "", true},
};

// Makes the current folder another one while alive, so that relative paths resolve there.
class CurrentFolder
{
public:
    // The previous current path is taken before changing it, so the destructor can restore it.
    explicit CurrentFolder(const QString &folder)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    // Copying is deleted so that each change of folder is undone by exactly one destructor.
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    QString m_previous;
};

class SoundSettingsTest : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        // QSettings objects in native format and user scope now resolve under m_store, so the test
        // neither reads nor changes the real user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        // The own folder is empty at this point, so these three files are the only ones a stored
        // own path can find.
        for (const QString &name : {QStringLiteral("tune.mid"), QStringLiteral("knock.wav"), kBlanks})
            touch(m_own.filePath(name));
    }

    QString expand(const QString &text) const
    {
        // The copy is needed because replace changes the string in place. Example:
        // "{own}/tune.mid" becomes m_own.path() followed by "/tune.mid".
        return QString(text).replace(QStringLiteral("{own}"), m_own.path()).replace(QStringLiteral("{program}"), m_program.path());
    }

    QString storeFile() const { return m_store.filePath(QStringLiteral("Burrowix/Burrowix.conf")); }

    // Reads the store file directly, so a key holding "" gives an empty string while a missing key
    // gives nullopt, and the two stay distinct.
    Value storedValue(const QString &key) const
    {
        const QSettings stored(storeFile(), QSettings::NativeFormat);
        const QString name = SoundSettings::kSoundSection + QLatin1Char('/') + key;
        return stored.contains(name) ? Value(stored.value(name).toString()) : std::nullopt;
    }

    static void touch(const QString &path)
    {
        QFile file(path);
        // An ASSERT in a void helper returns only from touch; the failure is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    // Each temporary folder is removed with its contents when the fixture goes, so every case
    // starts from an empty store and empty folders.
    QTemporaryDir m_store;
    QTemporaryDir m_program;
    QTemporaryDir m_own;
};

TEST_P(SoundSettingsTest, SetsBothPathsAndErasesChoicesThatFailTheirCheck)
{
    const Case &c = GetParam();
    // Relative stored values, such as the blanks, resolve against the own folder while loading.
    const CurrentFolder current(m_own.path());
    if (c.defaultsPresent) {
        touch(m_program.filePath(QStringLiteral("bgm.mid")));
        touch(m_program.filePath(QStringLiteral("hit.wav")));
    }
    if (c.storedBgm)
        SettingsStore::write(SoundSettings::kSoundSection, SoundSettings::kBgmKey, expand(*c.storedBgm));
    if (c.storedWav)
        SettingsStore::write(SoundSettings::kSoundSection, SoundSettings::kWavKey, expand(*c.storedWav));
    // Snapshot taken after the setup writes; it is compared at the end only for cases that must
    // not write.
    const QByteArray storeBefore = readFile(storeFile());

    // The program folder given here is where the default bgm.mid and hit.wav are created.
    SoundSettings settings{m_program.path()};
    settings.LoadSoundSettings();

    EXPECT_EQ(settings.BgmPath, expand(c.bgmPath));
    EXPECT_EQ(settings.WavPath, expand(c.wavPath));
    // An expected key is expanded only if present; nullopt requires the key to be absent.
    EXPECT_EQ(storedValue(SoundSettings::kBgmKey), c.bgmAfter ? Value(expand(*c.bgmAfter)) : std::nullopt);
    EXPECT_EQ(storedValue(SoundSettings::kWavKey), c.wavAfter ? Value(expand(*c.wavAfter)) : std::nullopt);
    if (!c.storeWritten) {
        EXPECT_EQ(readFile(storeFile()), storeBefore);
    }
}

// gtest accepts only letters, digits and underscores in test names, so every other character
// becomes '_': "empty store, both defaults present" becomes "empty_store__both_defaults_present".
INSTANTIATE_TEST_SUITE_P(Cases, SoundSettingsTest, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name = info.param.name;
    for (char &ch : name) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
});

}
