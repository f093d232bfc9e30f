// SPDX-License-Identifier: GPL-3.0-or-later
// The game window: the 3 x 3 field of holes, the Start/Stop, About and Option buttons, time and score.
#include "forms/Form1.h"

#include "forms/Form2.h"
#include "forms/Form3.h"
#include "game/FieldGeometry.h"
#include "game/Round.h"
#include "game/ScoreFile.h"
#include "widgets/ClickLabel.h"
#include "widgets/Fonts.h"
#include "widgets/FormLook.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PictureBox.h"
#include "widgets/Pictures.h"
#include "widgets/WindowAccessible.h"
#include "system/ScoreLocation.h"
#include "sound/Music.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <array>
#include <cmath>

namespace {
// Places and sizes of the controls, in pixels of the client area (captions: of their button's).
constexpr QRect kPicture1Rect(16, 270, 63, 29);
constexpr QRect kPicture2Rect(78, 270, 65, 29);
constexpr QRect kPicture3Rect(140, 270, 63, 31);
constexpr QRect kLabel1Rect(16, 6, 27, 13);
constexpr QRect kLabel6Rect(16, 6, 33, 13);
constexpr QRect kLabel7Rect(14, 6, 39, 11);
constexpr QRect kLabel2Rect(8, 320, 41, 17);
constexpr QRect kLabel3Rect(40, 312, 193, 25);
constexpr QRect kLabel4Rect(8, 352, 33, 17);
constexpr QRect kLabel5Rect(40, 344, 193, 25);
constexpr int kDisplayFontPixels = 21; // 15.75 pt at 96 dpi
constexpr QColor kCaptionColor(192, 0, 0);
// The nine squares of the field, in the order of the holes.
constexpr std::array<QRect, FieldGeometry::kHoleCount> kSquares = [] {
    std::array<QRect, FieldGeometry::kHoleCount> squares{};
    for (int i = 0; i < FieldGeometry::kHoleCount; ++i)
        squares[i] = QRect(FieldGeometry::holeX(i), FieldGeometry::holeY(i), Class1::kSize, Class1::kSize);
    return squares;
}();

const QString kStart = QStringLiteral("Start");
const QString kStop = QStringLiteral("Stop");

ClickLabel *makeCaption(const QString &name, const QString &text, PictureBox *box, const QRect &rect)
{
    auto *label = new ClickLabel(text, box);
    label->setObjectName(name);
    label->setGeometry(rect.translated(box->clientOrigin()));
    FormLook::setTextColor(label, kCaptionColor);
    return label;
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent, const QRect &rect)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FormLook::setTextColor(label, Qt::white);
    return label;
}

// The caption of a picture button, which is its name to screen readers: they hear the new name,
// when one listens.
void setCaption(PictureBox *box, ClickLabel *caption, const QString &text)
{
    caption->setText(text);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(box, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The clock's texts, "0" to the end of a game, made once: a tick shows one without making a string.
QString secondsText(std::int16_t seconds)
{
    static const std::array<QString, Round::kGameSeconds + 1> texts = [] {
        std::array<QString, Round::kGameSeconds + 1> made;
        for (int i = 0; i <= Round::kGameSeconds; ++i)
            made[i] = QString::number(i);
        return made;
    }();
    return seconds >= 0 && seconds <= Round::kGameSeconds ? texts[seconds] : QString::number(seconds);
}

// Whether rect lies within one square of the field.
bool withinASquare(const QRect &rect)
{
    const int square = FieldGeometry::holeAt(std::int16_t(rect.x() - FieldGeometry::kFieldOrigin),
                                             std::int16_t(rect.y() - FieldGeometry::kFieldOrigin));
    return square >= 0 && kSquares[square].contains(rect);
}

PictureBox *makePictureBox(const QString &name, QWidget *parent, const QRect &rect)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    return box;
}

QTimer *makeTimer(const QString &name, int interval, QObject *parent)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    timer->start();
    return timer;
}
}

Form1::Form1(Round &round, Music &music, SoundSettings &settings, MessageBoxes &messageBoxes, FileChooser &fileChooser,
             UrlOpener &urlOpener, const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | FormLook::kFixedBorder)
    , m_round(round)
    , m_music(music)
    , m_settings(settings)
    , m_messageBoxes(messageBoxes)
    , m_fileChooser(fileChooser)
    , m_urlOpener(urlOpener)
    , m_programFolder(programFolder)
{
    WindowAccessible::installFactory();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Burrowix"));
    setWindowIcon(Pictures::gameIcon());
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // paintEvent fills the black itself, and only beside the squares: a step's repaint of a few
    // squares copies their sprites and nothing else.
    setAttribute(Qt::WA_OpaquePaintEvent);

    Holes.fill(Class1(this));
    m_shownFrames.fill(kUnknownFrame);
    m_image1 = Pictures::load(Pictures::kSpriteSheet);

    Picture1 = makePictureBox(QStringLiteral("Picture1"), this, kPicture1Rect);
    Picture1->setPicture(Pictures::load(Pictures::kButtonFace));
    Label1 = makeCaption(QStringLiteral("Label1"), kStart, Picture1, kLabel1Rect);
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("時間 :"), this, kLabel2Rect);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("0"), this, kLabel3Rect);
    Label3->setFont(Fonts::pixelFont(Fonts::kPGothic, kDisplayFontPixels));
    Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("得点 :"), this, kLabel4Rect);
    Label5 = makeLabel(QStringLiteral("Label5"), QStringLiteral("0"), this, kLabel5Rect);
    Label5->setFont(Fonts::pixelFont(Fonts::kPGothic, kDisplayFontPixels));
    // Screen readers tell the time from the score by the caption that labels each.
    Label2->setBuddy(Label3);
    Label4->setBuddy(Label5);
    Picture2 = makePictureBox(QStringLiteral("Picture2"), this, kPicture2Rect);
    Label6 = makeCaption(QStringLiteral("Label6"), QStringLiteral("About"), Picture2, kLabel6Rect);
    Picture3 = makePictureBox(QStringLiteral("Picture3"), this, kPicture3Rect);
    Label7 = makeCaption(QStringLiteral("Label7"), QStringLiteral("Option"), Picture3, kLabel7Rect);
    setTabOrder(Picture1, Picture2);
    setTabOrder(Picture2, Picture3);
    // The window itself holds the focus until the player tabs to a button, and takes it back
    // at a click: a stray key starts or stops nothing.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();

    Timer1 = makeTimer(QStringLiteral("Timer1"), kStepInterval, this);
    Timer2 = makeTimer(QStringLiteral("Timer2"), kClockInterval, this);

    connect(Picture1, &PictureBox::clicked, this, &Form1::Picture1_Click);
    connect(Picture2, &PictureBox::clicked, this, &Form1::Picture2_Click);
    connect(Picture3, &PictureBox::clicked, this, &Form1::Picture3_Click);
    connect(Label1, &ClickLabel::clicked, this, &Form1::Label1_Click);
    connect(Picture1, &PictureBox::pressed, this, &Form1::startPressed);
    connect(Label1, &ClickLabel::pressed, this, &Form1::startPressed);
    connect(Label6, &ClickLabel::clicked, this, &Form1::Label6_Click);
    connect(Label7, &ClickLabel::clicked, this, &Form1::Label7_Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);

    Form_Load();
}

void Form1::setImage1Picture(const QPixmap &picture)
{
    m_image1 = picture;
    m_shownFrames.fill(kUnknownFrame);
    update();
}

void Form1::Form_Load()
{
    Picture2->setPicture(Picture1->picture());
    Picture3->setPicture(Picture1->picture());
    m_round.reset();
    Timer1->stop();
    Timer2->stop();
    for (int i = 0; i < FieldGeometry::kHoleCount; ++i) {
        Holes[i].X = FieldGeometry::holeX(i);
        Holes[i].Y = FieldGeometry::holeY(i);
    }
    m_music.OpenMusic();
}

void Form1::Form_Paint()
{
    for (Class1 &hole : Holes)
        hole.Draw();
}

void Form1::Form_Unload()
{
    m_music.CloseMusic();
}

void Form1::Label1_Click()
{
    Picture1_Click();
}

void Form1::startPressed()
{
    if (!m_round.isRunning())
        m_music.cueMusic();
}

void Form1::Label6_Click()
{
    Picture2_Click();
}

void Form1::Label7_Click()
{
    Picture3_Click();
}

void Form1::Picture1_Click()
{
    if (!m_round.isRunning()) {
        m_round.start();
        setCaption(Picture1, Label1, kStop);
        Timer1->start();
        Timer2->start();
        m_music.PlayMusic();
    } else {
        ResetGame();
        m_music.RewindMusic();
    }
}

void Form1::Picture2_Click()
{
    ResetGame();
    m_music.RewindMusic();
    Form2 about(m_urlOpener, this);
    about.exec();
}

void Form1::Picture3_Click()
{
    ResetGame();
    m_music.CloseMusic();
    Form3 options(m_settings, m_music, m_fileChooser, m_messageBoxes, this);
    options.exec();
}

void Form1::Timer1_Timer()
{
    m_collectingStep = true;
    for (Class1 &hole : Holes)
        hole.Task();
    m_collectingStep = false;
    if (m_changedSquares != 0) {
        repaint(squaresRegion(m_changedSquares));
        m_changedSquares = 0;
    }
}

void Form1::Timer2_Timer()
{
    const bool ended = m_round.tick();
    showTime();
    if (ended)
        endGame();
}

void Form1::endGame()
{
    resetField();
    m_messageBoxes.showMessageBox(QStringLiteral("得点 ") + m_round.scoreText() + QStringLiteral("点"),
                                  QStringLiteral("得点発表"), this);
    if (m_round.beatsAuthor())
        m_messageBoxes.showMessageBox(QStringLiteral("おめでとう。あなたは作者を抜きました。"), QStringLiteral("作者以上"), this);
    const QString path = ScoreLocation::path(m_programFolder, ScoreFile::kFileName);
    QString error;
    if (ScoreFile::write(path, m_round.scoreFileText(), &error))
        m_messageBoxes.showMessageBox(QStringLiteral("得点は、tokuten.txtに保存されました。"), QStringLiteral("保存"), this);
    else
        m_messageBoxes.showMessageBox(QStringLiteral("得点を保存できませんでした。\n%1\n%2").arg(path, error),
                                      QStringLiteral("保存"), this);
    m_messageBoxes.showMessageBox(QStringLiteral("なお、もう一度プレイすると、今のデータは消えます。"), QStringLiteral("注意"), this);
    resetCounters();
    m_music.RewindMusic();
}

void Form1::Form_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    // Round half to even, as the conversion to a 16-bit integer does.
    ClickX = std::int16_t(std::nearbyint(x - FieldGeometry::kFieldOrigin));
    ClickY = std::int16_t(std::nearbyint(y - FieldGeometry::kFieldOrigin));
    CheckHit();
}

void Form1::Form_DblClick()
{
    CheckHit();
}

void Form1::CheckHit()
{
    const int index = FieldGeometry::holeAt(ClickX, ClickY);
    if (index < 0 || !m_round.hit(Holes[index]))
        return;
    Holes[index].Draw();
    showScore();
    m_music.PlayHitSound();
}

void Form1::ResetGame()
{
    resetField();
    resetCounters();
}

void Form1::resetField()
{
    m_round.stop();
    setCaption(Picture1, Label1, kStart);
    Timer1->stop();
    Timer2->stop();
    for (Class1 &hole : Holes) {
        hole.frame = Class1::kEmpty;
        hole.Draw();
    }
}

void Form1::resetCounters()
{
    m_round.reset();
    showTime();
    showScore();
}

// The texts change only with their numbers: a label given a new text lays it out, repaints
// and tells screen readers, which a tick that leaves the number as it was has no need of.
void Form1::showTime()
{
    if (m_round.elapsedSeconds() != m_shownSeconds) {
        m_shownSeconds = m_round.elapsedSeconds();
        Label3->setText(secondsText(m_shownSeconds));
    }
}

void Form1::showScore()
{
    if (m_round.score() != m_shownScore) {
        m_shownScore = m_round.score();
        Label5->setText(m_round.scoreText());
    }
}

int Form1::squareAt(std::int16_t x, std::int16_t y)
{
    const int square = FieldGeometry::holeAt(std::int16_t(x - FieldGeometry::kFieldOrigin),
                                             std::int16_t(y - FieldGeometry::kFieldOrigin));
    return square >= 0 && kSquares[square].topLeft() == QPoint(x, y) ? square : -1;
}

const QRegion &Form1::squaresRegion(unsigned squares)
{
    QRegion &region = m_squaresRegions[squares];
    if (region.isEmpty()) {
        std::array<QRect, FieldGeometry::kHoleCount> rects;
        int count = 0;
        for (int i = 0; i < FieldGeometry::kHoleCount; ++i) {
            if (squares & (1u << i))
                rects[count++] = kSquares[i];
        }
        // In the order of the holes the squares are banded as a region keeps its rectangles.
        region.setRects(rects.data(), count);
    }
    return region;
}

void Form1::copySprite(std::int16_t sourceX, std::int16_t x, std::int16_t y)
{
    const int square = squareAt(x, y);
    if (m_painter) {
        // A repaint that finds another frame than the last one asked for (a frame set without
        // its Draw) leaves the square's pixels unknown, so that the next Draw copies it again.
        if (square >= 0 && m_shownFrames[square] != sourceX)
            m_shownFrames[square] = kUnknownFrame;
        // Squares the repaint does not cover keep their pixels: nothing to copy there.
        const QRect target(x, y, Class1::kSize, Class1::kSize);
        if (m_paintRegion->intersects(target))
            m_painter->drawPixmap(target.topLeft(), m_image1, QRect(sourceX, 0, Class1::kSize, Class1::kSize));
        return;
    }
    if (square < 0) {
        update(x, y, Class1::kSize, Class1::kSize);
        return;
    }
    // A square already asked to show this frame needs no repaint: most steps leave most holes
    // as they were.
    if (m_shownFrames[square] == sourceX)
        return;
    m_shownFrames[square] = sourceX;
    if (m_collectingStep)
        m_changedSquares |= 1u << square;
    else
        update(kSquares[square]);
}

void Form1::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion &region = event->region();
    for (const QRect &rect : region) {
        if (!withinASquare(rect))
            painter.fillRect(rect, palette().window());
    }
    // A plain copy of the sheet's pixels: what a picture has as transparent is not blended.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter = &painter;
    m_paintRegion = &region;
    Form_Paint();
    m_painter = nullptr;
    m_paintRegion = nullptr;
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The game ends with the window: no step or tick may run under a box that the unload shows,
    // nor an announcement or a score file come after the player closed the window.
    Timer1->stop();
    Timer2->stop();
    Form_Unload();
    event->accept();
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    const QPointF position = event->position();
    Form_MouseDown(event->button(), event->modifiers(), float(position.x()), float(position.y()));
}

void Form1::mouseDoubleClickEvent(QMouseEvent *)
{
    Form_DblClick();
}
