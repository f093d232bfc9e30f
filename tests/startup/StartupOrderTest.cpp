// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up in the test's own process: the music opens with the window, but the sound libraries,
// the audio output and the piece load only once the player starts a game.
#include "forms/Form1.h"
#include "startup/Main.h"
#include "startup/ProgramParts.h"
#include "support/RecordedParts.h"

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

TEST(StartupOrder, TheMusicOpensWithTheWindowButLoadsOnlyWhenAGameStarts)
{
    RecordedParts parts;
    const ScratchProgramFolder &folder = parts.folder;
    ASSERT_TRUE(folder.isValid());
    const ProgramParts program{parts.settings, parts.music, parts.round, parts.boxes, parts.chooser,
                               parts.urls, folder.path()};

    ASSERT_EQ(Main(program), 0);
    const QPointer<Form1> form = gameWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(parts.sounds.calls, QStringList{ QStringLiteral("mciSendString: open \"%1\" alias MIDI").arg(folder.filePath(QStringLiteral("bgm.mid"))) });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTest::qWait(500);
    EXPECT_FALSE(parts.outputs->isOpen()) << "the audio output opened before anything played";

    auto *start = form->findChild<QWidget *>(QStringLiteral("Picture1"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return parts.outputs->isOpen(); }, 15000));
    // The press readies the music and the hit sound, the release plays the music.
    EXPECT_EQ(parts.sounds.calls.mid(1), (QStringList{QStringLiteral("mciSendString: cue MIDI"),
                                                      QStringLiteral("cueSound: ") + folder.filePath(QStringLiteral("hit.wav")),
                                                      QStringLiteral("mciSendString: play MIDI notify")}));
    EXPECT_TRUE(parts.boxes.boxes.isEmpty());

    form->close();
    // The window deletes itself once closed; it goes before the parts it was made with.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 10000));
}

}
