// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: title, version, the author's credit and record, and three links.
#pragma once

#include <QDialog>
#include <QPixmap>

class ClickLabel;
class QFrame;
class QLabel;
class QPushButton;
class UrlOpener;

class Form2 : public QDialog
{
    Q_OBJECT

public:
    // Size of the client area, in pixels; the About picture is one pixel larger each way.
    static constexpr int kWidth = 393;
    static constexpr int kHeight = 407;

    // Builds the dialog and its controls, then loads it (Form_Load). The caller shows it with
    // exec(); the dialog owns its controls and the About picture. The links open through
    // urlOpener, which is not owned and must outlive the dialog.
    explicit Form2(UrlOpener &urlOpener, QWidget *parent = nullptr);

    // Handlers of the dialog and its controls. A link that cannot be opened is not reported.
    void Form_Load();
    void Command1_Click();
    void Label4_Click();
    void Label8_Click();
    void Label12_Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Keys go to the focused control only: no default or cancel button, so Escape does not close.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Frame1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label6 = nullptr;
    ClickLabel *Label4 = nullptr;
    QLabel *Label7 = nullptr;
    ClickLabel *Label8 = nullptr;
    QLabel *Label11 = nullptr;
    ClickLabel *Label12 = nullptr;
    QPushButton *Command1 = nullptr;
    QPixmap m_picture;
    UrlOpener &m_urlOpener;
};
