// Start-up in the test's own process: the window is shown first, and the sound libraries, the
// audio output and the music load only once it has been painted.
#include "forms/Form1.h"
#include "sound/mci/Mci.h"
#include "widgets/MessageBox.h"
#include "system/ProgramFolder.h"
#include "sound/mci/SoundSystem.h"
#include "startup/Main.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

Form1 *gameWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Form1 *>(window))
            return form;
    return nullptr;
}

TEST(StartupOrder, TheMusicOpensWithTheWindowButLoadsOnlyOnceTheWindowIsOnTheScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"bgm.mid", "hit.wav"})
        ASSERT_TRUE(QFile::copy(kSourceDir + QStringLiteral("/media/") + QLatin1String(name), folder.filePath(QLatin1String(name))));
    const ProgramFolder::Override programFolder(folder.path());
    const MessageBoxRecorder boxes;
    const MciRecorder sounds;
    SoundSystem::shutdown();

    ASSERT_EQ(Main(), 0);
    Form1 *form = gameWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(sounds.calls, QStringList{ QStringLiteral("mciSendString: open \"%1\" alias MIDI").arg(folder.filePath(QStringLiteral("bgm.mid"))) });
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio output opened before the window was painted";

    // Nothing is played: the window's first painting alone starts the loading.
    EXPECT_TRUE(QTest::qWaitFor([] { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }, 10000));
    EXPECT_EQ(sounds.calls.size(), 1);
    EXPECT_TRUE(boxes.boxes.isEmpty());

    form->close();
    SoundSystem::shutdown();
}

}
