// SPDX-License-Identifier: GPL-3.0-or-later
// A game window loaded with the program in a scratch folder, its sounds and message boxes recorded.
#pragma once

#include "forms/Form1.h"
#include "support/RecordedParts.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class GameWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        parts.useMediaIn(folder.path());
        form = parts.makeForm1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        if (form->isVisible())
            form->close();
    }

    QLabel *label(const char *name) const { return child<QLabel>(form.get(), QLatin1String(name)); }
    QTimer *timer(const char *name) const { return child<QTimer>(form.get(), QLatin1String(name)); }
    QString scoreFilePath() const { return folder.filePath(QStringLiteral("tokuten.txt")); }

    // A press with the given mouse button in the middle of hole index's square.
    void pressHole(int index, Qt::MouseButton button = Qt::LeftButton)
    {
        const Class1 &hole = form->Holes[index];
        QTest::mousePress(form.get(), button, {}, QPoint(hole.X + 16, hole.Y + 16));
        QTest::mouseRelease(form.get(), button, {}, QPoint(hole.X + 16, hole.Y + 16));
    }

    RecordedParts parts;
    const ScratchProgramFolder &folder = parts.folder;
    MciRecorder &sounds = parts.sounds;
    MessageBoxRecorder &boxes = parts.boxes;
    std::unique_ptr<Form1> form;
};
