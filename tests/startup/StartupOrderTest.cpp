// Start-up in the test's own process: the window is shown first, and the sound libraries, the
// audio output and the music load only once it has been painted.
#include "forms/Form1.h"
#include "startup/Main.h"
#include "startup/ProgramParts.h"
#include "support/RecordedParts.h"
#include "support/ScratchProgramFolder.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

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
    const ScratchProgramFolder folder;
    ASSERT_TRUE(folder.isValid());
    RecordedParts parts;
    const ProgramParts program{parts.soundSystem, parts.settings, parts.music, parts.round, parts.boxes, parts.chooser,
                               parts.urls};

    ASSERT_EQ(Main(program), 0);
    const QPointer<Form1> form = gameWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(parts.sounds.calls, QStringList{ QStringLiteral("mciSendString: open \"%1\" alias MIDI").arg(folder.filePath(QStringLiteral("bgm.mid"))) });
    EXPECT_FALSE(parts.soundSystem.audioOpened()) << "the audio output opened before the window was painted";

    // Nothing is played: the window's first painting alone starts the loading.
    EXPECT_TRUE(QTest::qWaitFor([&] { return parts.soundSystem.audioOpened(); }, 10000));
    EXPECT_EQ(parts.sounds.calls.size(), 1);
    EXPECT_TRUE(parts.boxes.boxes.isEmpty());

    form->close();
    // The window deletes itself once closed; it goes before the parts it was made with.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 10000));
}

}
