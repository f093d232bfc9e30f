// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of the background music and the hit sound, loaded from the per-user settings.
#include "sound/SoundSettings.h"

#include "system/FileCheck.h"
#include "system/SettingsStore.h"

#include <QDir>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Whether the two files open for reading, asked on threads of their own: a file on storage that
// does not answer within the deadline counts as opening (its choice is kept, and playing it is
// the sound session's business), and the window goes on.
class OpenChecks
{
public:
    static constexpr std::chrono::milliseconds kDeadline{500};

    OpenChecks(const QString &first, const QString &second)
    {
        check(0, first);
        check(1, second);
    }
    // Whether each file opens, waiting at most kDeadline for both together.
    std::pair<bool, bool> opens()
    {
        std::unique_lock lock(m_answers->mutex);
        m_answers->arrived.wait_for(lock, kDeadline, [this] { return m_answers->count == 2; });
        return {m_answers->opens[0], m_answers->opens[1]};
    }

private:
    struct Answers
    {
        std::mutex mutex;
        std::condition_variable arrived;
        bool opens[2] = {true, true};
        int count = 0;
    };
    void check(int index, const QString &path)
    {
        std::thread([answers = m_answers, index, path] {
            const bool opens = FileCheck::opensForReading(path);
            const std::lock_guard lock(answers->mutex);
            answers->opens[index] = opens;
            ++answers->count;
            answers->arrived.notify_all();
        }).detach();
    }

    std::shared_ptr<Answers> m_answers = std::make_shared<Answers>();
};
}

SoundSettings::SoundSettings(const QString &programFolder)
    : m_programFolder(programFolder)
{
}

QString SoundSettings::defaultBgmPath() const
{
    return m_programFolder + QDir::separator() + QStringLiteral("bgm.mid");
}

QString SoundSettings::defaultWavPath() const
{
    return m_programFolder + QDir::separator() + QStringLiteral("hit.wav");
}

void SoundSettings::LoadSoundSettings()
{
    BgmPath = SettingsStore::read(kSoundSection, kBgmKey);
    WavPath = SettingsStore::read(kSoundSection, kWavKey);
    if (BgmPath.isEmpty())
        BgmPath = defaultBgmPath();
    if (WavPath.isEmpty())
        WavPath = defaultWavPath();

    const auto [bgmOpens, wavOpens] = OpenChecks(BgmPath, WavPath).opens();
    if (!bgmOpens) {
        SettingsStore::write(kSoundSection, kBgmKey, QString());
        BgmPath = defaultBgmPath();
    }
    if (!wavOpens) {
        SettingsStore::write(kSoundSection, kWavKey, QString());
        WavPath = defaultWavPath();
    }
}
