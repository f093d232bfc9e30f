// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: its layout and picture, its links, its pointer, OK and the close box, and the About button.
#include "forms/AboutCredits.h"
#include "forms/Form2.h"
#include "forms/Form1.h"
#include "widgets/ClickLabel.h"
#include "widgets/Pictures.h"
#include "system/DesktopUrlOpener.h"
#include "support/UrlOpenerRecorder.h"

#include "support/RecordedParts.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The two font families the coloured labels are expected to use; the other labels must keep the
// default font.
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kUiGothic = QStringLiteral("MS UI Gothic");

// What a URL handler of the desktop receives, one entry per request.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Registers this object as the desktop's handler for each scheme, so QDesktopServices::openUrl
    // calls the open slot by name instead of launching a program.
    explicit UrlCatcher(const QStringList &schemes)
        : m_schemes(schemes)
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Unregisters every scheme, so a later catcher can take them again.
    ~UrlCatcher() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    // Must stay a slot, because setUrlHandler invokes it by the name "open"; URLs collect in
    // arrival order.
    void open(const QUrl &url) { urls << url; }

private:
    QStringList m_schemes;
};

// A shown About dialog on its own, with the desktop's link handlers caught.
class AboutDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Shown and exposed first, so geometry, grabbed pixels and synthesized clicks act on a
        // real window.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Members are built in declaration order: the handlers exist before any click, the recorder
    // wraps the desktop opener, and the dialog gets the recorder, so each link click shows both in
    // shell.calls and in desktop.urls. The dialog is destroyed first.
    UrlCatcher desktop{{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")}};
    DesktopUrlOpener opener;
    UrlOpenerRecorder shell{&opener};
    Form2 dialog{shell};
};

// One label's expected layout and look; the geometry's width is a lower bound, and pixelSize is
// checked only when family is set.
struct LabelCase
{
    const char *name;
    QRect geometry;
    QString text;
    std::optional<QColor> color; // none: the default text colour
    QString family;              // empty: the default font
    int pixelSize;
    bool underline;
};

TEST_F(AboutDialogTest, LabelsStandWhereTheyBelongWithTheirTextsColoursAndFonts)
{
    const LabelCase cases[] = {
        {"Label1", {106, -2, 207, 51}, QStringLiteral("Burrowix"), QColor(0, 0, 255), kUiGothic, 48, false},
        {"Label2", {92, 46, 237, 15}, QStringLiteral("for 32-bit Windows      Version 1.72"), QColor(0, 128, 0), kPGothic,
         15, false},
        {"Label5", {74, 76, 192, 18}, QStringLiteral("作者 : ") + AboutCredits::kAuthor, QColor(128, 0, 0), kPGothic, 16,
         false},
        {"Label3", {36, 114, 317, 35}, QStringLiteral("作者の記録は4800点です。"), QColor(255, 0, 0), kPGothic, 27, false},
        {"Label6", {44, 174, 77, 13}, QStringLiteral("ホームページ :"), std::nullopt, {}, 0, false},
        {"Label4", {64, 186, 211, 21}, AboutCredits::kHomePage, QColor(0, 0, 255), kPGothic, 19, true},
        {"Label7", {44, 214, 81, 13}, QStringLiteral("メールアドレス :"), std::nullopt, {}, 0, false},
        {"Label8", {64, 226, 197, 21}, AboutCredits::kMail, QColor(0, 0, 255), kPGothic, 19, true},
        {"Label11", {44, 254, 161, 13}, QStringLiteral("Burrowix Official Support Page :"), std::nullopt, {}, 0, false},
        {"Label12", {60, 266, 291, 25}, AboutCredits::kSupportPage, QColor(0, 0, 255), kPGothic, 19, true},
    };
    for (const LabelCase &c : cases) {
        SCOPED_TRACE(c.name);
        // child looks the label up by object name; a failed ASSERT ends the whole test, not only
        // this case.
        auto *label = child<QLabel>(&dialog, QLatin1String(c.name));
        ASSERT_NE(label, nullptr);
        // A label may grow to the right to show its whole text (our fonts are wider).
        EXPECT_EQ(label->pos(), c.geometry.topLeft());
        EXPECT_EQ(label->height(), c.geometry.height());
        EXPECT_GE(label->width(), c.geometry.width());
        // The right edge must stay inside the window, whose last pixel column is width - 1.
        EXPECT_LE(label->geometry().right(), dialog.width() - 1);
        // The text's advance in the label's own font must fit its width, so no text is cut off.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << "the whole text shows";
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        EXPECT_FALSE(label->wordWrap());
        EXPECT_FALSE(label->autoFillBackground()) << "labels let the picture show through";
        // A label without its own colour must not have an explicitly set palette, so it inherits
        // the dialog's.
        if (c.color) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText), *c.color);
        } else {
            EXPECT_FALSE(label->testAttribute(Qt::WA_SetPalette));
        }
        if (c.family.isEmpty()) {
            EXPECT_FALSE(label->testAttribute(Qt::WA_SetFont));
        } else {
            EXPECT_EQ(label->font().family(), c.family);
            // A text too long for the window is set smaller, never larger.
            EXPECT_LE(label->font().pixelSize(), c.pixelSize);
            // Lower bound of the allowed shrink: Label1's 48 may become anything from 44 to 48
            // pixels.
            EXPECT_GE(label->font().pixelSize(), c.pixelSize - 4);
            EXPECT_EQ(label->font().underline(), c.underline);
            EXPECT_FALSE(label->font().bold());
            EXPECT_FALSE(label->font().italic());
            EXPECT_FALSE(label->font().strikeOut());
        }
    }
    // Only the three links answer a click.
    for (const char *name : {"Label4", "Label8", "Label12"})
        EXPECT_NE(child<ClickLabel>(&dialog, QLatin1String(name)), nullptr) << name;
    // Exactly three click labels exist anywhere in the dialog, so no other label answers a click.
    EXPECT_EQ(dialog.findChildren<ClickLabel *>().size(), 3);
}

TEST_F(AboutDialogTest, WindowRuleAndButton)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Burrowix"));
    EXPECT_EQ(dialog.size(), QSize(393, 407));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable";
    // Only a close button in the title bar: the close and customize hints are set; minimize,
    // maximize and context help are clear.
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));

    auto *frame = child<QFrame>(&dialog, QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    // The rule is 397 wide, four pixels past the 393-wide window, and 2 high at y 68.
    EXPECT_EQ(frame->geometry(), QRect(0, 68, 397, 2));
    EXPECT_EQ(frame->frameShape(), QFrame::HLine);
    EXPECT_EQ(frame->frameShadow(), QFrame::Sunken);

    auto *ok = child<QPushButton>(&dialog, QStringLiteral("Command1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(148, 334, 99, 29));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
    EXPECT_FALSE(ok->testAttribute(Qt::WA_SetFont));
    // Exactly one widget takes focus, the OK button; every other child has Qt::NoFocus.
    for (const QWidget *widget : dialog.findChildren<QWidget *>())
        EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, widget == ok) << widget->objectName().toStdString();
}

TEST(AboutDialog, HasNoIconEvenWhenOpenedFromTheGameWindow)
{
    // The owner gets the game icon first, so a null icon on the dialog shows it does not take its
    // parent's.
    QWidget owner;
    owner.setWindowIcon(Pictures::gameIcon());
    ASSERT_FALSE(owner.windowIcon().isNull());
    DesktopUrlOpener opener;
    Form2 dialog(opener, &owner);
    EXPECT_TRUE(dialog.windowIcon().isNull());
}

TEST_F(AboutDialogTest, ThePictureFillsTheWindowUnscaledFromTheTopLeftCorner)
{
    QImage picture(Pictures::kAboutPicture);
    // The picture is one pixel larger than the 393 by 407 window each way; both images are
    // converted to RGB32, so alpha differences do not count.
    ASSERT_EQ(picture.size(), QSize(394, 408));
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(393, 407));

    // Wherever no control is drawn, the window shows the picture's own pixel.
    QRegion controls;
    // Only direct children are collected; their rectangles together mask the areas where controls
    // draw.
    for (const QWidget *widget : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        controls += widget->geometry();
    int compared = 0;
    int different = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (controls.contains(QPoint(x, y)))
                continue;
            ++compared;
            different += shown.pixel(x, y) != picture.pixel(x, y);
        }
    }
    // More than half the pixels, over 79975 of 159951, must be compared, so controls covering most
    // of the window cannot let the check pass with little compared.
    EXPECT_GT(compared, 393 * 407 / 2);
    EXPECT_EQ(different, 0);
}

// What is put in a link's caption before the click (empty: the built-in one) and what must reach
// the desktop.
struct LinkCase
{
    const char *label;
    QString caption;
    QString target;
};

TEST_F(AboutDialogTest, AClickOnALinkHandsItsCaptionToTheDesktopAndTheDialogStaysOpen)
{
    // The first three cases keep the built-in captions; the mail target is the address with
    // "mailto:" in front.
    const LinkCase cases[] = {
        {"Label4", {}, AboutCredits::kHomePage},
        {"Label8", {}, QStringLiteral("mailto:") + AboutCredits::kMail},
        {"Label12", {}, AboutCredits::kSupportPage},
        // The caption is read at the moment of the click and passed on as it stands.
        {"Label4", QStringLiteral("https://example.net/~player/top.html?a=1&b=2#news"),
         QStringLiteral("https://example.net/~player/top.html?a=1&b=2#news")},
        {"Label8", QStringLiteral("first.last+games@example.net"), QStringLiteral("mailto:first.last+games@example.net")},
        {"Label12", QStringLiteral("http://example.net/help/"), QStringLiteral("http://example.net/help/")},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.label);
        SCOPED_TRACE(c.target.toStdString());
        // Both logs are cleared per case, so the size checks count this click only.
        shell.calls.clear();
        desktop.urls.clear();
        auto *link = child<QLabel>(&dialog, QLatin1String(c.label));
        ASSERT_NE(link, nullptr);
        if (!c.caption.isEmpty())
            link->setText(c.caption);

        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());

        ASSERT_EQ(shell.calls.size(), 1);
        // The dialog passes no owner, so the recorded QPointer is null.
        EXPECT_EQ(shell.calls[0].owner, nullptr);
        EXPECT_EQ(shell.calls[0].operation, QStringLiteral("open"));
        EXPECT_EQ(shell.calls[0].file, c.target);
        ASSERT_EQ(desktop.urls.size(), 1);
        // The URL the desktop receives prints back as the same text, so query, fragment and "~"
        // reach it unaltered.
        EXPECT_EQ(desktop.urls[0].toString(), c.target);
        EXPECT_TRUE(dialog.isVisible());
    }

    // Cleared so that the emptiness check below covers OK alone.
    shell.calls.clear();
    QTest::mouseClick(child(&dialog, QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(shell.calls.isEmpty()) << "OK opens nothing";
}

TEST(AboutDialog, SpacePressesOkAndEscapeDoesNotCloseTheDialog)
{
    DesktopUrlOpener opener;
    Form2 dialog(opener);
    QWidget *focused = nullptr;
    bool openAfterEscape = false;
    bool closedBySpace = false;
    // whenModalOpens runs the callback once exec shows the dialog; exec blocks until the dialog
    // closes, so the flags are read after it returns.
    whenModalOpens([&](QWidget *modal) {
        // Keys go to the focused widget, which the dialog has once it is the active window.
        if (!QTest::qWaitForWindowActive(modal, 20000) || !QApplication::focusWidget()) {
            // Without focus the keys could not be delivered; closing lets exec return, and the
            // null focused then fails the check below.
            modal->close();
            return;
        }
        focused = QApplication::focusWidget();
        // Escape goes first and must leave the dialog open; only then can Space on the same
        // focused widget be seen to close it.
        QTest::keyClick(focused, Qt::Key_Escape);
        openAfterEscape = modal->isVisible();
        QTest::keyClick(focused, Qt::Key_Space);
        closedBySpace = !modal->isVisible();
        // Closes the dialog if Space did not, so exec returns and the test ends.
        if (modal->isVisible())
            modal->close();
    });
    dialog.exec();
    EXPECT_EQ(focused, child(&dialog, QStringLiteral("Command1")));
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(closedBySpace);
}

// The program's folder in a scratch folder with the default music and hit sound, the game window
// loaded from it, its sounds and message boxes recorded.
class AboutButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The media files are placed in the scratch folder before makeForm1 loads the game window
        // from it.
        parts.useMediaIn(folder.path());
        game = parts.makeForm1();
        game->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(game.get()));
    }

    void TearDown() override { game->close(); }

    QString text(const char *label) const { return child<QLabel>(game.get(), QLatin1String(label))->text(); }
    QString openCommand() const { return QStringLiteral("mciSendString: open \"%1\" alias MIDI").arg(parts.settings.BgmPath); }

    RecordedParts parts;
    // These references bind to members of parts, which is built first because it is declared above
    // them.
    const ScratchProgramFolder &folder = parts.folder;
    MciRecorder &sounds = parts.sounds;
    MessageBoxRecorder &boxes = parts.boxes;
    std::unique_ptr<Form1> game;
};

// The game window as it stood while the About dialog was open.
struct WhileOpen
{
    QString title;
    QStringList sounds;
    QString caption;
    QString time;
    QString score;
    // Starts true, so a callback that never ran fails the timers check.
    bool timersRunning = true;
};

struct AboutCase
{
    const char *name;
    bool duringGame;
    const char *clicked; // the About button or its caption
};

TEST_F(AboutButtonTest, AboutEndsAnyGameSilentlyRewindsTheMusicAndOpensTheDialog)
{
    const AboutCase cases[] = {
        {"during a game, on the button", true, "Picture2"},
        {"during a game, on the caption", true, "Label6"},
        {"while idle", false, "Picture2"},
    };
    for (const AboutCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.duringGame) {
            // Starts a game, runs five Timer1 steps and two seconds, then forces hole 4 up and
            // clicks 16 pixels into it. The time then reads 2 and the score 100 before About.
            game->Picture1_Click();
            for (int step = 0; step < 5; ++step)
                game->Timer1_Timer();
            game->Timer2_Timer();
            game->Timer2_Timer();
            game->Holes[4].frame = Class1::kUp;
            const QPoint head(game->Holes[4].X + 16, game->Holes[4].Y + 16);
            QTest::mouseClick(game.get(), Qt::LeftButton, {}, head);
            ASSERT_EQ(text("Label1"), QStringLiteral("Stop"));
            ASSERT_EQ(text("Label3"), QStringLiteral("2"));
            ASSERT_EQ(text("Label5"), QStringLiteral("100"));
        }
        // Only the sounds made from here on, by About, are compared.
        sounds.calls.clear();

        WhileOpen seen;
        whenModalOpens([&](QWidget *modal) {
            seen.title = modal->windowTitle();
            seen.sounds = sounds.calls;
            seen.caption = text("Label1");
            seen.time = text("Label3");
            seen.score = text("Label5");
            // Either timer still running while the dialog is up counts as running.
            seen.timersRunning = game->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive()
                || game->findChild<QTimer *>(QStringLiteral("Timer2"))->isActive();
            QTest::mouseClick(child(modal, QStringLiteral("Command1")), Qt::LeftButton);
        });
        // (4, 4) lies inside both the button and its caption.
        QTest::mouseClick(child(game.get(), QLatin1String(c.clicked)), Qt::LeftButton, {}, QPoint(4, 4));

        EXPECT_EQ(seen.title, QStringLiteral("About Burrowix"));
        // While the dialog is open, the music has been closed and reopened but not played: it is
        // rewound and silent.
        EXPECT_EQ(seen.sounds, QStringList({QStringLiteral("mciExecute: close MIDI"), openCommand()}));
        EXPECT_EQ(seen.caption, QStringLiteral("Start"));
        EXPECT_EQ(seen.time, QStringLiteral("0"));
        EXPECT_EQ(seen.score, QStringLiteral("0"));
        EXPECT_FALSE(seen.timersRunning);

        // Closed: nothing announced, no result written, the window idle at zero.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(boxes.boxes.isEmpty());
        // No result file is written for a game ended by About.
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("tokuten.txt"))));
        EXPECT_EQ(text("Label1"), QStringLiteral("Start"));
        EXPECT_EQ(text("Label3"), QStringLiteral("0"));
        EXPECT_EQ(text("Label5"), QStringLiteral("0"));
        EXPECT_EQ(parts.round.elapsedSeconds(), 0);
        EXPECT_EQ(parts.round.score(), 0);
        for (const Class1 &hole : game->Holes)
            EXPECT_EQ(hole.frame, Class1::kEmpty);

        // The next Start plays the freshly opened piece, from its beginning.
        game->Picture1_Click();
        // The close and open come from About, so Start adds only the play command.
        EXPECT_EQ(sounds.calls, QStringList({QStringLiteral("mciExecute: close MIDI"), openCommand(),
                                             QStringLiteral("mciSendString: play MIDI notify")}));
        // The close and open from this Stop are cleared by the next case before it compares
        // sounds.
        game->Picture1_Click(); // Stop, for the next case
    }
}

// The hand image of the link pointer, as the built-in icon holds it.
QImage handImage()
{
    // Scans every frame of the icon for the 32 by 32 one; the null image returned when none exists
    // makes the test's ASSERT fail.
    QImageReader reader(Pictures::kHandPointer);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        if (reader.size() == QSize(32, 32))
            return reader.read().convertToFormat(QImage::Format_ARGB32);
    }
    return {};
}

TEST_F(AboutButtonTest, TheLinksShowTheHandAtEveryOpeningAndTheCloseBoxActsLikeOk)
{
    const QImage hand = handImage();
    ASSERT_FALSE(hand.isNull());
    struct Opening
    {
        const char *name;
        bool byCloseBox;
    };
    // Two openings check that the cursors are set each time the dialog is made, and that both ways
    // of closing end it the same way.
    for (const Opening opening : {Opening{"first opening, closed with OK", false},
                                  Opening{"second opening, closed with the close box", true}}) {
        SCOPED_TRACE(opening.name);
        int linksWithHand = 0;
        int othersWithPointer = 0;
        QPoint hotSpot;
        bool closed = false;
        whenModalOpens([&](QWidget *modal) {
            for (const char *name : {"Label4", "Label8", "Label12"}) {
                const QCursor pointer = child(modal, QLatin1String(name))->cursor();
                // A link counts only when its cursor is a bitmap whose pixels equal the hand's
                // exactly.
                linksWithHand += pointer.shape() == Qt::BitmapCursor
                    && pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32) == hand;
                // Keeps the last link's hot spot; the checks below test that one.
                hotSpot = pointer.hotSpot();
            }
            // Counts the dialog and every child with an explicitly set cursor; subtracting the
            // three links leaves zero only if nothing else has one.
            othersWithPointer = modal->testAttribute(Qt::WA_SetCursor);
            for (const QWidget *widget : modal->findChildren<QWidget *>())
                othersWithPointer += widget->testAttribute(Qt::WA_SetCursor);
            othersWithPointer -= 3;
            if (opening.byCloseBox)
                modal->close();
            else
                QTest::mouseClick(child(modal, QStringLiteral("Command1")), Qt::LeftButton);
            closed = !modal->isVisible();
        });
        // Opens the dialog modally; the callback above closes it, and the call returns afterwards.
        game->Picture2_Click();

        EXPECT_EQ(linksWithHand, 3);
        EXPECT_EQ(othersWithPointer, 0) << "the default pointer everywhere else";
        // The hot spot is the fingertip: the topmost drawn pixel of the hand.
        ASSERT_TRUE(hand.rect().contains(hotSpot));
        // The hot spot must be an opaque pixel, and every row above it fully transparent, which
        // makes its row the hand's topmost drawn one.
        EXPECT_EQ(qAlpha(hand.pixel(hotSpot)), 255);
        for (int y = 0; y < hotSpot.y(); ++y)
            for (int x = 0; x < hand.width(); ++x)
                EXPECT_EQ(qAlpha(hand.pixel(x, y)), 0) << x << "," << y;
        EXPECT_TRUE(closed);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // No Form2 remains as a child of the game window after either way of closing.
        EXPECT_EQ(game->findChildren<Form2 *>().size(), 0) << "the dialog is unloaded";
        EXPECT_EQ(text("Label1"), QStringLiteral("Start"));
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

}

#include "AboutTest.moc"
