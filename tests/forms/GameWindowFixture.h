// A game window loaded with the program in a scratch folder, its sounds and message boxes recorded.
#pragma once

#include "forms/Form1.h"
#include "sound/mci/Mci.h"
#include "widgets/MessageBox.h"
#include "system/ProgramFolder.h"
#include "sound/SoundSettings.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class GameWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char *name : {"bgm.mid", "hit.wav"})
            ASSERT_TRUE(QFile::copy(kSourceDir + QStringLiteral("/media/") + QLatin1String(name), folder.filePath(QLatin1String(name))));
        BgmPath = folder.filePath(QStringLiteral("bgm.mid"));
        WavPath = folder.filePath(QStringLiteral("hit.wav"));
        form = std::make_unique<Form1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        if (form->isVisible())
            form->close();
    }

    QLabel *label(const char *name) const { return form->findChild<QLabel *>(QLatin1String(name)); }
    QTimer *timer(const char *name) const { return form->findChild<QTimer *>(QLatin1String(name)); }
    QString scoreFilePath() const { return folder.filePath(QStringLiteral("tokuten.txt")); }

    // A press with the given mouse button in the middle of hole index's square.
    void pressHole(int index, Qt::MouseButton button = Qt::LeftButton)
    {
        const Class1 &hole = form->Holes[index];
        QTest::mousePress(form.get(), button, {}, QPoint(hole.X + 16, hole.Y + 16));
        QTest::mouseRelease(form.get(), button, {}, QPoint(hole.X + 16, hole.Y + 16));
    }

    QTemporaryDir folder;
    ProgramFolder::Override programFolder{folder.path()};
    MciRecorder sounds;
    std::optional<MessageBoxRecorder> boxes{std::in_place};
    std::unique_ptr<Form1> form;
};
