// SPDX-License-Identifier: GPL-3.0-or-later
// Keys on the game window: none does anything until the player tabs to a button, and a click of
// the mouse ends keyboard use again.
#include "GameWindowFixture.h"

#include "widgets/PictureBox.h"

#include <QApplication>

namespace {

struct Key
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Keys a player may press by mistake; the first three press a button once it has the focus.
const Key kKeys[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier},
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"a letter", Qt::Key_S, Qt::NoModifier},
    {"another letter", Qt::Key_A, Qt::ShiftModifier},
};
constexpr int kPressingKeys = 3;

class KeysTest : public GameWindowFixture
{
protected:
    void SetUp() override
    {
        GameWindowFixture::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // A dialog that a key opened would wait for the player: it is noted and closed.
        QObject::connect(&m_dialogWatch, &QTimer::timeout, [this] {
            if (QWidget *dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
                opened << dialog->windowTitle();
                dialog->close();
            }
        });
        m_dialogWatch.start(10);
    }

    // A key pressed and released on the window, as the desktop delivers it: to the focus.
    void press(const Key &key) { QTest::keyClick(form->windowHandle(), key.key, key.modifiers); }

    PictureBox *button(const char *name) const { return child<PictureBox>(form.get(), QLatin1String(name)); }

    // The picture button that has the focus, or none.
    PictureBox *focusedButton() const { return qobject_cast<PictureBox *>(QApplication::focusWidget()); }

    bool anyMarkShows() const
    {
        for (const char *name : {"Picture1", "Picture2", "Picture3"})
            if (button(name)->showsFocusMark())
                return true;
        return false;
    }

    bool playing() const { return label("Label1")->text() == QStringLiteral("Stop") && timer("Timer2")->isActive(); }

    QStringList opened;

private:
    QTimer m_dialogWatch;
};

TEST_F(KeysTest, NoKeyDoesAnythingWhenTheWindowOpens)
{
    EXPECT_EQ(focusedButton(), nullptr) << "a button has the focus the player did not give it";
    for (const Key &key : kKeys) {
        SCOPED_TRACE(key.name);
        press(key);
        EXPECT_EQ(label("Label1")->text(), QStringLiteral("Start"));
        EXPECT_FALSE(timer("Timer2")->isActive());
        EXPECT_EQ(focusedButton(), nullptr);
        EXPECT_FALSE(anyMarkShows());
    }
    EXPECT_EQ(opened, QStringList());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(KeysTest, NoKeyStopsAGameStartedWithTheMouse)
{
    QTest::mouseClick(button("Picture1"), Qt::LeftButton, {}, QPoint(30, 15));
    ASSERT_TRUE(playing());
    EXPECT_EQ(focusedButton(), nullptr) << "the click gave Start the focus";
    form->Holes[4].frame = Class1::kUp;
    pressHole(4);
    ASSERT_EQ(label("Label5")->text(), QStringLiteral("100"));
    for (const Key &key : kKeys) {
        SCOPED_TRACE(key.name);
        press(key);
        EXPECT_TRUE(playing());
        EXPECT_EQ(label("Label5")->text(), QStringLiteral("100")) << "the game's score was thrown away";
    }
    EXPECT_EQ(opened, QStringList());
    // A click on a caption gives no focus either.
    QTest::mouseClick(child<QWidget>(form.get(), QStringLiteral("Label1")), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(playing());
    EXPECT_EQ(focusedButton(), nullptr);
}

TEST_F(KeysTest, AfterTabTheMarkedButtonIsPressedUntilAClickEndsKeyboardUse)
{
    press({"Tab", Qt::Key_Tab, Qt::NoModifier});
    ASSERT_EQ(focusedButton(), button("Picture1"));
    EXPECT_TRUE(button("Picture1")->showsFocusMark());
    for (int i = 0; i < int(std::size(kKeys)); ++i) {
        const Key &key = kKeys[i];
        SCOPED_TRACE(key.name);
        const bool wasPlaying = playing();
        press(key);
        EXPECT_EQ(playing(), i < kPressingKeys ? !wasPlaying : wasPlaying);
        EXPECT_EQ(focusedButton(), button("Picture1")) << "the focus stays where the player put it";
    }
    EXPECT_EQ(opened, QStringList());

    // Tab on to About: Return opens the credits.
    press({"Tab", Qt::Key_Tab, Qt::NoModifier});
    ASSERT_EQ(focusedButton(), button("Picture2"));
    press(kKeys[1]);
    EXPECT_EQ(opened, QStringList{QStringLiteral("About Burrowix")});

    // A click on the field ends keyboard use: the mark goes and keys do nothing again.
    for (const char *clicked : {"Form1", "Label6"}) {
        SCOPED_TRACE(clicked);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        press({"Tab", Qt::Key_Tab, Qt::NoModifier});
        ASSERT_NE(focusedButton(), nullptr);
        ASSERT_TRUE(anyMarkShows());
        QWidget *target = clicked == std::string("Form1") ? static_cast<QWidget *>(form.get())
                                                          : child<QWidget>(form.get(), QLatin1String(clicked));
        opened.clear();
        if (target == form.get())
            QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(112, 250));
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(focusedButton(), nullptr);
        EXPECT_FALSE(anyMarkShows());
        opened.clear();
        for (const Key &key : kKeys) {
            SCOPED_TRACE(key.name);
            press(key);
            EXPECT_FALSE(playing());
        }
        EXPECT_EQ(opened, QStringList());
    }
}

}
