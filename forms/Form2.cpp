// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: title, version, the author's credit and record, and three links.
#include "forms/Form2.h"

#include "forms/AboutCredits.h"
#include "widgets/LinkLabel.h"
#include "widgets/Fonts.h"
#include "widgets/FormLook.h"
#include "widgets/Pictures.h"
#include "system/UrlOpener.h"

#include <QFontMetrics>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {
// Places and sizes of the controls, in pixels of the client area.
constexpr QRect kLabel1Rect(106, -2, 207, 51);
constexpr QRect kLabel2Rect(92, 46, 237, 15);
constexpr QRect kFrame1Rect(0, 68, 397, 2);
constexpr QRect kLabel5Rect(74, 76, 192, 18);
constexpr QRect kLabel3Rect(36, 114, 317, 35);
constexpr QRect kLabel6Rect(44, 174, 77, 13);
constexpr QRect kLabel4Rect(64, 186, 211, 21);
constexpr QRect kLabel7Rect(44, 214, 81, 13);
constexpr QRect kLabel8Rect(64, 226, 197, 21);
constexpr QRect kLabel11Rect(44, 254, 161, 13);
constexpr QRect kLabel12Rect(60, 266, 291, 25);
constexpr QRect kCommand1Rect(148, 334, 99, 29);

// Font sizes in pixels at 96 dpi.
constexpr int kTitlePixels = 48;   // 36 pt
constexpr int kVersionPixels = 15; // 11.25 pt
constexpr int kCreditPixels = 16;  // 12 pt
constexpr int kRecordPixels = 27;  // 20.25 pt
constexpr int kLinkPixels = 19;    // 14.25 pt

constexpr QColor kBlue(0, 0, 255);
constexpr QColor kGreen(0, 128, 0);
constexpr QColor kDarkRed(128, 0, 0);
constexpr QColor kRed(255, 0, 0);

// The link pointer: the 32 x 32 image of the hand icon, its hot spot at the fingertip.
constexpr QSize kPointerSize(32, 32);
constexpr QPoint kPointerHotSpot(10, 1);

// A transparent, left-aligned plain-text label; colour and font stay the default where not given.
template <typename Label>
Label *makeLabel(const QString &name, const QString &text, QWidget *parent, const QRect &rect)
{
    auto *label = new Label(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    return label;
}

template <typename Label>
Label *makeLabel(const QString &name, const QString &text, QWidget *parent, const QRect &rect, const QColor &color,
                 const QFont &font)
{
    Label *label = makeLabel<Label>(name, text, parent, rect);
    FormLook::setTextColor(label, color);
    label->setFont(font);
    return label;
}

// Our fonts are wider than the ones the labels were measured for, and the addresses are build
// settings: a label grows to the right to show its whole text, and a text wider than the room
// left in the window is set in a smaller size, so that what a link shows is all that it opens.
void showWholeText(QLabel *label, int windowWidth)
{
    constexpr int kSmallestPixels = 9;
    const int room = windowWidth - label->x();
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(label->text()) > room && font.pixelSize() > kSmallestPixels)
        font.setPixelSize(font.pixelSize() - 1);
    if (font != label->font())
        label->setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label->text());
    if (textWidth > label->width())
        label->resize(std::min(textWidth, room), label->height());
}

// The hand pointer; the default arrow if the icon has no 32 x 32 image.
QCursor handPointer()
{
    QImageReader reader(Pictures::kHandPointer);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        if (reader.size() == kPointerSize) {
            const QImage image = reader.read();
            if (!image.isNull())
                return QCursor(QPixmap::fromImage(image), kPointerHotSpot.x(), kPointerHotSpot.y());
        }
    }
    return {};
}
}

Form2::Form2(UrlOpener &urlOpener, QWidget *parent)
    : QDialog(parent, Qt::Dialog | FormLook::kFixedBorder)
    , m_urlOpener(urlOpener)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About Burrowix"));
    // No icon of its own, and none taken over from the game window.
    setWindowIcon(QIcon());
    setFixedSize(kWidth, kHeight);
    m_picture = Pictures::load(Pictures::kAboutPicture);

    Label1 = makeLabel<QLabel>(QStringLiteral("Label1"), QStringLiteral("Burrowix"), this, kLabel1Rect, kBlue,
                               Fonts::pixelFont(Fonts::kUiGothic, kTitlePixels));
    Label2 = makeLabel<QLabel>(QStringLiteral("Label2"), QStringLiteral("for 32-bit Windows      Version 1.72"), this,
                               kLabel2Rect, kGreen, Fonts::pixelFont(Fonts::kPGothic, kVersionPixels));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(kFrame1Rect);
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);
    Label5 = makeLabel<QLabel>(QStringLiteral("Label5"), QStringLiteral("作者 : ") + AboutCredits::kAuthor, this,
                               kLabel5Rect, kDarkRed, Fonts::pixelFont(Fonts::kPGothic, kCreditPixels));
    Label3 = makeLabel<QLabel>(QStringLiteral("Label3"), QStringLiteral("作者の記録は4800点です。"), this, kLabel3Rect,
                               kRed, Fonts::pixelFont(Fonts::kPGothic, kRecordPixels));
    Label6 = makeLabel<QLabel>(QStringLiteral("Label6"), QStringLiteral("ホームページ :"), this, kLabel6Rect);
    Label4 = makeLabel<LinkLabel>(QStringLiteral("Label4"), AboutCredits::kHomePage, this, kLabel4Rect, kBlue,
                                   Fonts::pixelFont(Fonts::kPGothic, kLinkPixels, true));
    Label4->setCursor(handPointer());
    Label7 = makeLabel<QLabel>(QStringLiteral("Label7"), QStringLiteral("メールアドレス :"), this, kLabel7Rect);
    Label8 = makeLabel<LinkLabel>(QStringLiteral("Label8"), AboutCredits::kMail, this, kLabel8Rect, kBlue,
                                   Fonts::pixelFont(Fonts::kPGothic, kLinkPixels, true));
    Label11 = makeLabel<QLabel>(QStringLiteral("Label11"), QStringLiteral("Burrowix Official Support Page :"), this,
                                kLabel11Rect);
    Label12 = makeLabel<LinkLabel>(QStringLiteral("Label12"), AboutCredits::kSupportPage, this, kLabel12Rect, kBlue,
                                    Fonts::pixelFont(Fonts::kPGothic, kLinkPixels, true));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(kCommand1Rect);
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    Command1->setFocus();

    for (QLabel *label : std::initializer_list<QLabel *>{Label1, Label2, Label5, Label3, Label6, Label4, Label7, Label8, Label11, Label12})
        showWholeText(label, kWidth);

    connect(Label4, &ClickLabel::clicked, this, &Form2::Label4_Click);
    connect(Label8, &ClickLabel::clicked, this, &Form2::Label8_Click);
    connect(Label12, &ClickLabel::clicked, this, &Form2::Label12_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    Form_Load();
}

void Form2::Form_Load()
{
    Label8->setCursor(Label4->cursor());
    Label12->setCursor(Label4->cursor());
}

void Form2::Command1_Click()
{
    close();
}

void Form2::Label4_Click()
{
    m_urlOpener.shellExecute(nullptr, QStringLiteral("open"), Label4->text());
}

void Form2::Label8_Click()
{
    m_urlOpener.shellExecute(nullptr, QStringLiteral("open"), QStringLiteral("mailto:") + Label8->text());
}

void Form2::Label12_Click()
{
    m_urlOpener.shellExecute(nullptr, QStringLiteral("open"), Label12->text());
}

void Form2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void Form2::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}
