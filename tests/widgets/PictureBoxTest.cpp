// SPDX-License-Identifier: GPL-3.0-or-later
// The picture button for keyboard and screen-reader users: its role and name, Space and Return, and a
// focus mark that only keyboard focus shows.
#include "widgets/ClickLabel.h"
#include "widgets/PictureBox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QRect kFirstRect(10, 10, 63, 29);
constexpr QRect kSecondRect(10, 50, 65, 29);

// A window with two picture buttons, each with a caption, and a text field after them.
class PictureBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setFixedSize(100, 120);
        QPixmap face(61, 27);
        face.fill(QColor(90, 140, 60));
        first = makeBox(QStringLiteral("Start"), kFirstRect, face);
        second = makeBox(QStringLiteral("About"), kSecondRect, face);
        field = new QLineEdit(window.get());
        field->setGeometry(10, 90, 80, 20);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    PictureBox *makeBox(const QString &caption, const QRect &rect, const QPixmap &face)
    {
        auto *box = new PictureBox(window.get());
        box->setGeometry(rect);
        box->setPicture(face);
        auto *label = new ClickLabel(caption, box);
        label->setGeometry(QRect(8, 6, 40, 13).translated(box->clientOrigin()));
        return box;
    }

    QImage shot() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The window's pixels outside the two boxes' outer rings.
    static QImage withoutRings(QImage image)
    {
        for (const QRect &rect : {kFirstRect, kSecondRect}) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                image.setPixel(x, rect.top(), 0);
                image.setPixel(x, rect.bottom(), 0);
            }
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                image.setPixel(rect.left(), y, 0);
                image.setPixel(rect.right(), y, 0);
            }
        }
        return image;
    }

    static bool ringShowsAMark(const QImage &image, const QRect &rect)
    {
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, rect.top()) != qRgb(0, 0, 0))
                return true;
        return false;
    }

    std::unique_ptr<QWidget> window;
    PictureBox *first = nullptr;
    PictureBox *second = nullptr;
    QLineEdit *field = nullptr;
};

TEST_F(PictureBoxTest, ScreenReadersSeeAButtonNamedByItsCaptionThatCanBePressed)
{
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(first);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Start"));
    EXPECT_EQ(button->childCount(), 0) << "the caption is part of the button";
    EXPECT_TRUE(button->state().focusable);

    // The name follows the caption.
    first->findChild<ClickLabel *>()->setText(QStringLiteral("Stop"));
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Stop"));
    // An accessible name set on purpose wins.
    second->setAccessibleName(QStringLiteral("Credits"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(second)->text(QAccessible::Name), QStringLiteral("Credits"));

    QSignalSpy clicks(first, &PictureBox::clicked);
    QAccessibleActionInterface *actions = button->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Not inside the reader's request: a dialog the click opens would keep the reader waiting.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(clicks.wait(30000));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(PictureBoxTest, SpaceAndReturnOnTheFocusedButtonActAsAClick)
{
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->hasFocus());
    QSignalSpy clicks(first, &PictureBox::clicked);
    QSignalSpy otherClicks(second, &PictureBox::clicked);

    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"another key", Qt::Key_A, Qt::NoModifier, 0},
        {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        QTest::keyClick(first, c.key, c.modifiers);
        EXPECT_EQ(clicks.count(), c.clicks);
    }
    // A held key repeats no click.
    clicks.clear();
    for (const bool autoRepeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QApplication::sendEvent(first, &press);
    }
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(otherClicks.count(), 0) << "only the focused button";
}

TEST_F(PictureBoxTest, OnlyFocusFromTheKeyboardDrawsAMarkAMousePlayerSeesNoChange)
{
    const QImage before = shot();

    // A mouse player: a click gives the button no focus (Space would press it later) and
    // changes no pixel.
    QSignalSpy clicks(second, &PictureBox::clicked);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(55, 25));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(second->hasFocus());
    EXPECT_EQ(shot(), before);

    // Tab from the text field wraps to the first button and marks it, only it, only on its outer ring.
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_TRUE(first->showsFocusMark());
    QImage marked = shot();
    EXPECT_NE(marked, before);
    EXPECT_TRUE(ringShowsAMark(marked, kFirstRect));
    EXPECT_FALSE(ringShowsAMark(marked, kSecondRect));
    EXPECT_EQ(withoutRings(marked), withoutRings(before)) << "the picture and the caption stay as they were";

    // Tab moves the mark along; Backtab brings it back.
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    marked = shot();
    EXPECT_FALSE(ringShowsAMark(marked, kFirstRect));
    EXPECT_TRUE(ringShowsAMark(marked, kSecondRect));
    QTest::keyClick(window.get(), Qt::Key_Backtab);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_TRUE(ringShowsAMark(shot(), kFirstRect));

    // Once the mouse is used on the button or its caption, the focus goes back to the window,
    // the mark with it, and the window is as before.
    for (QWidget *clicked : {static_cast<QWidget *>(first), static_cast<QWidget *>(first->findChild<ClickLabel *>())}) {
        SCOPED_TRACE(clicked == first ? "the button" : "its caption");
        first->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(first->showsFocusMark());
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_FALSE(first->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), window.get());
        EXPECT_EQ(shot(), before);
    }
}

}
