// SPDX-License-Identifier: GPL-3.0-or-later
// A game window loaded as the program loads it, with its files in a scratch folder, for the benchmarks.
#include "BenchGame.h"

#include "game/FieldGeometry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

// m_mci is built in the initialiser list around a lambda that sends its messages to m_boxes,
// parented to whichever window is active. Members are built in declaration order, so m_audio and
// m_boxes already exist when m_mci is made.
BenchGame::BenchGame()
    : m_mci(m_audio, [this](const QString &text, const QString &title) {
        m_boxes.showMessageBox(text, title, QApplication::activeWindow());
    })
{
    // On this early return m_form stays empty, so callers check error() before form().
    if (!m_folder.isValid()) {
        m_error = "cannot make a scratch program folder with the music and the hit sound";
        return;
    }
    m_settings.BgmPath = m_folder.filePath(QStringLiteral("bgm.mid"));
    m_settings.WavPath = m_folder.filePath(QStringLiteral("hit.wav"));
    // Only makeForm is timed: showing the window and waiting for it to be exposed are not part of
    // firstLoad.
    const auto start = std::chrono::steady_clock::now();
    m_form = makeForm();
    m_load.add(std::chrono::steady_clock::now() - start);
    // Installed before show() so that the first paints are already gathered into m_painted.
    m_form->installEventFilter(this);
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get())) {
        m_error = "the game window never came on screen";
        return;
    }
    settle(kMusicLoad);
}

BenchGame::~BenchGame()
{
    // m_form is empty when the constructor stopped before making it.
    if (m_form && m_form->isVisible())
        m_form->close();
}

std::unique_ptr<Form1> BenchGame::makeForm()
{
    return std::make_unique<Form1>(m_round, m_music, m_settings, m_boxes, m_fileChooser, m_urlOpener, m_folder.path());
}

QString BenchGame::startCaption() const
{
    const auto *label = m_form->findChild<QLabel *>(QStringLiteral("Label1"));
    return label ? label->text() : QString();
}

QPoint BenchGame::holeCentre(int index) const
{
    // A hole's top-left corner plus half of Class1::kSize in each direction.
    return {FieldGeometry::holeX(index) + Class1::kSize / 2, FieldGeometry::holeY(index) + Class1::kSize / 2};
}

void BenchGame::raiseHead(int index)
{
    m_form->Holes[index].frame = Class1::kUp;
    m_form->Holes[index].Draw();
    // Draw only asks for a repaint; processEvents runs it.
    QCoreApplication::processEvents();
}

void BenchGame::settle(std::chrono::milliseconds time)
{
    // A local loop that a precise single-shot timer quits; until then exec() runs the window's
    // events and timers.
    QEventLoop loop;
    QTimer::singleShot(time, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool BenchGame::eventFilter(QObject *watched, QEvent *event)
{
    // Only paints of the window itself count. Their regions add up until forgetPaints.
    if (watched == m_form.get() && event->type() == QEvent::Paint)
        m_painted += static_cast<QPaintEvent *>(event)->region();
    return QObject::eventFilter(watched, event);
}
