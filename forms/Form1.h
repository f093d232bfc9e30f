// SPDX-License-Identifier: GPL-3.0-or-later
// The game window: the 3 x 3 field of holes, the Start/Stop, About and Option buttons, time and score.
#pragma once

#include "game/Class1.h"
#include "game/FieldGeometry.h"
#include "game/HoleCanvas.h"

#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <array>
#include <cstdint>

class ClickLabel;
class FileChooser;
class MessageBoxes;
class Music;
class PictureBox;
class QLabel;
class QPainter;
class QTimer;
class Round;
class SoundSettings;
class UrlOpener;

class Form1 : public QWidget, public HoleCanvas
{
    Q_OBJECT

public:
    // Size of the client area, in pixels.
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 368;
    // Intervals of the hole steps and of the game clock, in milliseconds.
    static constexpr int kStepInterval = 200;
    static constexpr int kClockInterval = 1000;

    // Builds the window and its controls, then loads it (Form_Load). The window plays round,
    // shows its numbers, plays music on the paths of settings, announces through messageBoxes,
    // and hands fileChooser and urlOpener to its dialogs. None is owned; all must outlive the window.
    // The score is saved beside the program, in programFolder, where it can be.
    Form1(Round &round, Music &music, SoundSettings &settings, MessageBoxes &messageBoxes, FileChooser &fileChooser,
          UrlOpener &urlOpener, const QString &programFolder, QWidget *parent = nullptr);

    // The nine holes, index = row * 3 + column from the top left.
    std::array<Class1, 9> Holes;

    // The sprite sheet the holes are painted from.
    QPixmap image1Picture() const { return m_image1; }
    void setImage1Picture(const QPixmap &picture);

    // Handlers of the window and its controls.
    void Form_Load();
    void Form_Paint();
    void Form_Unload();
    void Label1_Click();
    void Label6_Click();
    void Label7_Click();
    void Picture1_Click();
    void Picture2_Click();
    void Picture3_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Form_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    // A press on Start that is not yet a click: the music is readied so that it sounds at once.
    void startPressed();
    void Form_DblClick();
    void CheckHit();
    // Ends any game and brings the window back to idle: "Start", timers off, holes empty, zeros.
    void ResetGame();

    void copySprite(std::int16_t sourceX, std::int16_t x, std::int16_t y) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Steps 1 to 3 and 4 to 7 of the reset; the end of a game runs them around its announcements.
    void resetField();
    void resetCounters();
    void endGame();
    // Label3 shows the round's seconds, Label5 its score.
    void showTime();
    void showScore();

    PictureBox *Picture1 = nullptr;
    PictureBox *Picture2 = nullptr;
    PictureBox *Picture3 = nullptr;
    ClickLabel *Label1 = nullptr;
    ClickLabel *Label6 = nullptr;
    ClickLabel *Label7 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QPixmap m_image1;

    // The last press, relative to hole 0's top-left corner.
    std::int16_t ClickX = 0;
    std::int16_t ClickY = 0;

    // The square of the field whose top-left corner is (x, y), or -1 when no hole sits there.
    static int squareAt(std::int16_t x, std::int16_t y);
    // The region of the squares whose bits are set in squares (bit i: square i), made once.
    const QRegion &squaresRegion(unsigned squares);

    // Set while Form_Paint runs, so that Draw paints at once instead of asking for a repaint,
    // and only where the repaint reaches.
    QPainter *m_painter = nullptr;
    const QRegion *m_paintRegion = nullptr;
    // The sprite frame (its left edge on the sheet) each square was last asked by Draw to show,
    // or kUnknownFrame.
    static constexpr std::int16_t kUnknownFrame = -1;
    std::array<std::int16_t, FieldGeometry::kHoleCount> m_shownFrames{};
    // While a step runs, the squares its Draws changed (bit i: square i); the step repaints
    // them all at once when every hole has moved.
    bool m_collectingStep = false;
    unsigned m_changedSquares = 0;
    std::array<QRegion, 1u << FieldGeometry::kHoleCount> m_squaresRegions;
    // The numbers Label3 and Label5 show.
    std::int16_t m_shownSeconds = 0;
    std::int16_t m_shownScore = 0;

    Round &m_round;
    Music &m_music;
    SoundSettings &m_settings;
    MessageBoxes &m_messageBoxes;
    FileChooser &m_fileChooser;
    UrlOpener &m_urlOpener;
    const QString m_programFolder;
};
