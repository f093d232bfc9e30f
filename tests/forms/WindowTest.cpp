// SPDX-License-Identifier: GPL-3.0-or-later
// The game window as a player sees it: the field painted from the sprite sheet, the buttons and their captions.
#include "GameWindowFixture.h"

#include "widgets/Pictures.h"

#include "widgets/PictureBox.h"

#include <QAccessible>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>

#include <array>
#include <string>

namespace {

using WindowTest = GameWindowFixture;

// Notes the part of the field that each paint event of the window covers.
class FieldPaints : public QObject
{
public:
    explicit FieldPaints(QWidget *window)
    {
        window->installEventFilter(this);
    }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion field = static_cast<QPaintEvent *>(event)->region() & QRect(0, 0, 224, 260);
            if (!field.isEmpty()) {
                painted += field;
                ++paints;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

bool insideAHole(int x, int y)
{
    for (int index = 0; index < 9; ++index) {
        const int left = 30 + 60 * (index % 3);
        const int top = 30 + 60 * (index / 3);
        if (x >= left && x < left + 32 && y >= top && y < top + 32)
            return true;
    }
    return false;
}

TEST_F(WindowTest, OpensIdleWithTheLayoutOfTheGame)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Burrowix"));
    EXPECT_EQ(form->size(), QSize(224, 368));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "not resizable";
    EXPECT_FALSE(form->windowIcon().isNull());
    const struct
    {
        const char *name;
        QRect geometry;
        const char *text;
    } labels[] = {
        {"Label1", {17, 7, 27, 13}, "Start"}, {"Label6", {17, 7, 33, 13}, "About"}, {"Label7", {15, 7, 39, 11}, "Option"},
        {"Label2", {8, 320, 41, 17}, "時間 :"}, {"Label3", {40, 312, 193, 25}, "0"},
        {"Label4", {8, 352, 33, 17}, "得点 :"}, {"Label5", {40, 344, 193, 25}, "0"},
    };
    for (const auto &expected : labels) {
        const QLabel *shown = label(expected.name);
        ASSERT_TRUE(shown) << expected.name;
        EXPECT_EQ(shown->geometry(), expected.geometry) << expected.name;
        EXPECT_EQ(shown->text(), QString::fromUtf8(expected.text)) << expected.name;
    }
    EXPECT_EQ(label("Label1")->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(label("Label5")->font().pixelSize(), 21);
    EXPECT_FALSE(timer("Timer1")->isActive());
    EXPECT_FALSE(timer("Timer2")->isActive());
    EXPECT_EQ(sounds.calls, QStringList{QStringLiteral("mciSendString: open \"%1\" alias MIDI").arg(parts.settings.BgmPath)});
}

TEST_F(WindowTest, EachSquareShowsItsHolesFrameAndTheRestOfTheFieldIsBlack)
{
    const QImage sheet = Pictures::load(Pictures::kSpriteSheet).toImage().convertToFormat(QImage::Format_RGB32);
    for (int index = 0; index < 9; ++index)
        form->Holes[index].frame = std::int16_t(index % 4);

    const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);

    for (int index = 0; index < 9; ++index) {
        const Class1 &hole = form->Holes[index];
        EXPECT_EQ(shot.copy(hole.X, hole.Y, 32, 32), sheet.copy(hole.frame * 32, 0, 32, 32)) << "hole " << index;
    }
    for (int y = 0; y < 260; ++y) {
        for (int x = 0; x < 224; ++x) {
            if (!insideAHole(x, y)) {
                ASSERT_EQ(shot.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            }
        }
    }
}

// The steps repaint only the squares that changed; what reaches the screen after each one is
// still every hole's frame on black, the hit face included.
TEST_F(WindowTest, AfterEveryStepTheScreenShowsEachHolesFrameOnBlack)
{
    const QImage sheet = Pictures::load(Pictures::kSpriteSheet).toImage().convertToFormat(QImage::Format_RGB32);
    // The first square that differs from its hole's frame, or the first pixel of the field that
    // is not black around them; empty when the screen shows the field as it is.
    const auto wrongOnScreen = [&]() -> std::string {
        const QImage shown =
            form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        for (int index = 0; index < 9; ++index) {
            const Class1 &hole = form->Holes[index];
            if (shown.copy(hole.X, hole.Y, 32, 32) != sheet.copy(hole.frame * 32, 0, 32, 32))
                return "hole " + std::to_string(index) + " does not show frame " + std::to_string(hole.frame);
        }
        for (int y = 0; y < 260; ++y) {
            for (int x = 0; x < 224; ++x) {
                if (!insideAHole(x, y) && shown.pixel(x, y) != qRgb(0, 0, 0))
                    return "the field is not black at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        return {};
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrongOnScreen().empty(); })) << wrongOnScreen();

    int changed = 0;
    for (int step = 0; step < 30; ++step) {
        std::array<std::int16_t, 9> before{};
        for (int index = 0; index < 9; ++index)
            before[index] = form->Holes[index].frame;
        form->Timer1_Timer();
        if (step == 10) {
            form->Holes[4].frame = Class1::kUp; // a head up for the press below to hit
            form->Holes[4].Draw();
            pressHole(4);
            ASSERT_EQ(form->Holes[4].frame, Class1::kHit);
        }
        for (int index = 0; index < 9; ++index)
            changed += form->Holes[index].frame != before[index];
        ASSERT_TRUE(QTest::qWaitFor([&] { return wrongOnScreen().empty(); })) << "step " << step << ": " << wrongOnScreen();
    }
    EXPECT_GT(changed, 10) << "the steps moved the heads";
}

TEST_F(WindowTest, AReplacedSpriteSheetIsPaintedUnscaled)
{
    QImage sheet(160, 40, QImage::Format_RGB32); // another size is used as it is
    for (int frame = 0; frame < 5; ++frame)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 32; ++x)
                sheet.setPixel(frame * 32 + x, y, qRgb(40 * frame, x * 8, y * 6));
    form->setImage1Picture(QPixmap::fromImage(sheet));
    form->Holes[2].frame = Class1::kHit;

    const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(shot.copy(150, 30, 32, 32), sheet.copy(96, 0, 32, 32)) << "frame 3 comes from x 96 to 127";
    EXPECT_EQ(shot.copy(30, 30, 32, 32), sheet.copy(0, 0, 32, 32));
}

// A click anywhere on a picture button, its caption or the black beside or below its face, has one effect.
TEST_F(WindowTest, ACaptionOrTheBlackOfAButtonActsLikeTheButton)
{
    const struct
    {
        const char *widget;
        QPoint position;
        const char *opens; // title of the dialog the click opens; none: Start/Stop
    } clicks[] = {
        {"Picture1", {5, 5}, nullptr}, {"Label1", {3, 3}, nullptr},
        {"Picture2", {63, 14}, "About Burrowix"}, {"Label6", {3, 3}, "About Burrowix"},
        {"Picture3", {30, 29}, "Burrowix Option"}, {"Label7", {3, 3}, "Burrowix Option"},
    };
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.widget);
        QWidget *target = form->findChild<QWidget *>(QLatin1String(click.widget));
        ASSERT_TRUE(target);
        const QString captionBefore = label("Label1")->text();
        QString opened;
        if (click.opens)
            whenModalOpens([&](QWidget *dialog) {
                opened = dialog->windowTitle();
                dialog->close();
            });
        QTest::mouseClick(target, Qt::LeftButton, {}, click.position);
        if (click.opens) {
            EXPECT_EQ(opened, QString::fromUtf8(click.opens));
            EXPECT_EQ(label("Label1")->text(), QStringLiteral("Start"));
        } else {
            EXPECT_NE(label("Label1")->text(), captionBefore) << "Start and Stop alternate";
        }
    }
}

TEST_F(WindowTest, ClosingTheWindowClosesTheMusic)
{
    form->close();
    EXPECT_EQ(sounds.calls.last(), QStringLiteral("mciExecute: close MIDI"));
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// Keyboard and screen-reader players reach the three buttons: named by their captions, pressed with
// Space or Return, and marked only when the focus came from the keyboard.
TEST_F(WindowTest, TheButtonsAreNamedButtonsThatTheKeyboardReachesAndPresses)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto *start = form->findChild<PictureBox *>(QStringLiteral("Picture1"));
    auto *about = form->findChild<PictureBox *>(QStringLiteral("Picture2"));
    auto *option = form->findChild<PictureBox *>(QStringLiteral("Picture3"));
    ASSERT_TRUE(start && about && option);
    const auto name = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    for (PictureBox *box : {start, about, option})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::Button) << qPrintable(box->objectName());
    EXPECT_EQ(name(start), QStringLiteral("Start"));
    EXPECT_EQ(name(about), QStringLiteral("About"));
    EXPECT_EQ(name(option), QStringLiteral("Option"));

    const QImage idle = form->grab().toImage();
    // Tab order Start, About, Option; the first Tab from About's focus lands on Option.
    about->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(form->grab().toImage(), idle) << "focus given by the mouse shows nothing";
    QTest::keyClick(form.get(), Qt::Key_Tab);
    ASSERT_TRUE(option->hasFocus());
    EXPECT_TRUE(option->showsFocusMark());
    EXPECT_NE(form->grab().toImage(), idle);
    QTest::keyClick(form.get(), Qt::Key_Backtab);
    QTest::keyClick(form.get(), Qt::Key_Backtab);
    ASSERT_TRUE(start->hasFocus());

    // Space starts a game and Start is then named Stop; Return stops it again.
    QTest::keyClick(start, Qt::Key_Space);
    EXPECT_EQ(label("Label1")->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(timer("Timer2")->isActive());
    EXPECT_EQ(name(start), QStringLiteral("Stop"));
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(label("Label1")->text(), QStringLiteral("Start"));
    EXPECT_EQ(name(start), QStringLiteral("Start"));

    // Return on About opens the credits; closing them leaves the focus and its mark on About.
    QTest::keyClick(form.get(), Qt::Key_Tab);
    ASSERT_TRUE(about->hasFocus());
    QString opened;
    whenModalOpens([&](QWidget *dialog) {
        opened = dialog->windowTitle();
        dialog->close();
    });
    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_EQ(opened, QStringLiteral("About Burrowix"));
    EXPECT_EQ(form->focusWidget(), about);
    form->activateWindow(); // as the desktop does when the dialog goes
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(about->hasFocus());
    EXPECT_TRUE(about->showsFocusMark());
}

// The window icon carries every size the game's icon file holds, so that the title bar and the
// task switcher each get a sharp one; the program carries them already decoded, and they are the
// very pixels Qt shows from the file, transparency included.
TEST_F(WindowTest, TheWindowIconIsTheIconFileAtEverySize)
{
    const QIcon file(QStringLiteral(BURROWIX_SOURCE_DIR "/assets/burrowix.ico"));
    const QIcon shown = form->windowIcon();
    ASSERT_EQ(shown.availableSizes().size(), file.availableSizes().size());
    for (const QSize &size : file.availableSizes()) {
        ASSERT_TRUE(shown.availableSizes().contains(size)) << size.width();
        const QImage expected = file.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32), expected) << size.width();
    }
    for (const int side : {16, 32, 48})
        EXPECT_TRUE(shown.availableSizes().contains(QSize(side, side))) << side;
}

// The program carries the button face already decoded; the three buttons show exactly the pixels
// of the face's JPEG, one picture shared by all three.
TEST_F(WindowTest, TheButtonsShowTheFacesPixels)
{
    const QImage face = QImage(QStringLiteral(BURROWIX_SOURCE_DIR "/assets/button.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(face.size(), QSize(61, 27));
    const QPixmap shown = form->findChild<PictureBox *>(QStringLiteral("Picture1"))->picture();
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32), face);
    for (const char *name : {"Picture2", "Picture3"})
        EXPECT_EQ(form->findChild<PictureBox *>(QLatin1String(name))->picture().cacheKey(), shown.cacheKey()) << name;
}

// A step draws all nine holes; only the squares whose frame changed are painted again.
TEST_F(WindowTest, AStepRepaintsOnlyTheSquaresThatChanged)
{
    form->activateWindow(); // so that no repaint of the whole window for its activation comes in between
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    FieldPaints paints(form.get());
    for (Class1 &hole : form->Holes)
        hole.Draw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.paints > 0; }));

    const struct
    {
        std::int16_t frames[9];
        std::vector<int> repainted;
    } steps[] = {
        {{0, 0, 0, 0, Class1::kUp, 0, 0, Class1::kPeeking, 0}, {4, 7}},
        {{0, 0, 0, 0, Class1::kUp, 0, 0, Class1::kPeeking, 0}, {}},
        {{Class1::kHit, 0, 0, 0, 0, 0, 0, Class1::kPeeking, 0}, {0, 4}},
    };
    for (const auto &step : steps) {
        paints.painted = QRegion();
        paints.paints = 0;
        QRegion expected;
        for (int index = 0; index < 9; ++index) {
            form->Holes[index].frame = step.frames[index];
            form->Holes[index].Draw();
        }
        for (const int index : step.repainted)
            expected += QRect(form->Holes[index].X, form->Holes[index].Y, 32, 32);
        if (!expected.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return paints.painted == expected; })) << step.repainted.size();
        }
        QCoreApplication::processEvents(); // a repaint asked for by mistake would come now
        EXPECT_EQ(paints.painted, expected) << step.repainted.size();
    }

    // A frame set without its Draw shows at the next repaint of the window; a Draw of the frame
    // the square showed before that repaint must then copy it again.
    form->Holes[2].frame = Class1::kUp;
    form->repaint();
    form->Holes[2].frame = Class1::kEmpty;
    paints.painted = QRegion();
    form->Holes[2].Draw();
    const QRect square(form->Holes[2].X, form->Holes[2].Y, 32, 32);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.painted.contains(square); }));
}

}
