// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box: a text, a title, one plain OK button and no icon, whatever the style.
#include "widgets/MessageBox.h"

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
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

}
