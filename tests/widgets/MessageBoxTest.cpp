// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box: a text, a title, one plain OK button and no icon, whatever the style.
#include "widgets/MessageBox.h"

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A style that gives the buttons of dialogs their standard icons, as the generic and KDE ones do.
class IconButtonsStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Puts a style in place for the application while alive.
class ScopedStyle
{
public:
    explicit ScopedStyle(QStyle *style)
        : m_previous(QApplication::style()->name())
    {
        QApplication::setStyle(style);
    }
    ~ScopedStyle() { QApplication::setStyle(m_previous); }
    ScopedStyle(const ScopedStyle &) = delete;
    ScopedStyle &operator=(const ScopedStyle &) = delete;

private:
    QString m_previous;
};

TEST(MessageBoxTest, HasOnePlainOkButtonAndNoIconInEveryStyle)
{
    QStringList styles = QStyleFactory::keys();
    styles.append(QStringLiteral("icons on buttons"));
    for (const QString &style : styles) {
        SCOPED_TRACE(style.toStdString());
        const ScopedStyle scoped(style == styles.last() ? new IconButtonsStyle(QStyleFactory::create(QStringLiteral("Fusion")))
                                                        : QStyleFactory::create(style));
        bool shown = false;
        whenModalOpens([&](QWidget *modal) {
            shown = true;
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("保存"));
            EXPECT_EQ(box->text(), QStringLiteral("得点は、tokuten.txtに保存されました。"));
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_TRUE(box->iconPixmap().isNull());
            const QList<QAbstractButton *> buttons = box->buttons();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(box->standardButton(buttons.first()), QMessageBox::Ok);
            EXPECT_TRUE(buttons.first()->icon().isNull()) << "the OK button shows an icon";
            buttons.first()->click();
        });
        QtMessageBoxes().showMessageBox(QStringLiteral("得点は、tokuten.txtに保存されました。"), QStringLiteral("保存"));
        EXPECT_TRUE(shown);
    }
}

// Whatever a box is given to say (a picture name of thousands of characters, thousands of
// arguments, a name of many lines), it fits the screen and its OK button can be pressed: long
// lines lose their middle, so that the beginning and the end of a name still show. A screen
// reader reads what the box shows, and names are shown as they are, never as markup.
TEST(MessageBoxTest, ALongTextIsShortenedInItsMiddleSoTheBoxFitsTheScreen)
{
    QStringList arguments;
    for (int i = 0; i < 10000; ++i)
        arguments << QStringLiteral("arg%1").arg(i);
    const QString reason = QStringLiteral("ファイルが見つからないか、開けません。");
    const struct
    {
        const char *name;
        QString picture;
        bool shortened;
    } cases[] = {
        {"a name of 4,000 characters", QStringLiteral("/home/player/") + QString(4000, QLatin1Char('x')) + QStringLiteral("/heads.png"), true},
        {"10,000 arguments", arguments.join(QLatin1Char(' ')), true},
        {"a name of many lines", QStringLiteral("/home/player/") + QStringLiteral("line\n").repeated(500) + QStringLiteral("heads.png"), true},
        {"a name that looks like markup", QStringLiteral("<b>heads</b>.png"), false},
        // A name that wraps at its folders is left whole.
        {"a long name of many folders", QStringLiteral("/home/player/my pictures/for the game/heads of 2026/drawn by hand/"
                                                       "the second try/in colour/heads.png"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("「%1」を画像として読み込めませんでした。\n%2").arg(c.picture, reason);
        bool shown = false;
        whenModalOpens([&](QWidget *modal) {
            shown = true;
            const auto close = qScopeGuard([modal] { modal->close(); });
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(box->frameGeometry())) << "the box " << box->frameGeometry().width() << "x"
                                                               << box->frameGeometry().height() << " is off the screen";
            const QAbstractButton *ok = box->button(QMessageBox::Ok);
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()))) << "the OK button is off the screen";

            const QString shownText = box->text();
            if (c.shortened) {
                EXPECT_TRUE(shownText.startsWith(QStringLiteral("「") + c.picture.left(10))) << shownText.left(80).toStdString();
                EXPECT_TRUE(shownText.contains(QStringLiteral("…")));
                EXPECT_LT(shownText.size(), 1000);
            } else {
                EXPECT_EQ(shownText, text);
            }
            EXPECT_TRUE(shownText.endsWith(QStringLiteral("」を画像として読み込めませんでした。\n") + reason))
                << shownText.right(80).toStdString();
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), shownText);
        });
        QtMessageBoxes().showMessageBox(text, QStringLiteral("Burrowix"));
        EXPECT_TRUE(shown);
    }
}

}
