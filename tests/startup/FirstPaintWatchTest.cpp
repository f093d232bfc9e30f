// The job that waits for the game window's first painting.
#include "startup/FirstPaintWatch.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts paintEvent calls, so the job can record how many paintings came before it ran.
class CountingWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

TEST(FirstPaintWatch, TheJobRunsOnceAfterTheFirstPainting)
{
    CountingWindow window;
    window.resize(100, 100);
    int runs = 0;
    int paintsBeforeTheJob = 0;
    FirstPaintWatch::install(&window, [&] {
        ++runs;
        paintsBeforeTheJob = window.paints;
    });
    // The window is hidden, so it gets no painting and the job must not run yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "ran before the window was shown";

    window.show();
    // Runs the event loop for up to 20000 ms until the job has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 20000));
    EXPECT_GE(paintsBeforeTheJob, 1);

    // A repaint and a second showing give further paintings, yet runs must stay at 1.
    window.repaint();
    window.hide();
    window.show();
    QTest::qWait(100);
    EXPECT_EQ(runs, 1);
}

TEST(FirstPaintWatch, AWindowThatGoesBeforeItsJobTakesTheJobWithIt)
{
    int runs = 0;
    auto *window = new QWidget;
    FirstPaintWatch::install(window, [&] { ++runs; });
    window->show();
    window->repaint(); // painted: the job is queued
    // The window is deleted before the event loop gets a chance to run the queued job.
    delete window;
    // Runs events for 100 ms, long enough for a job that was still queued to run.
    QTest::qWait(100);
    EXPECT_EQ(runs, 0);
}

}
