// SPDX-License-Identifier: GPL-3.0-or-later
// A black picture box that shows a picture unscaled at its top-left corner and acts as a button.
#pragma once

#include "widgets/ClickGesture.h"

#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget
{
    Q_OBJECT

public:
    // Width of the flat border around the client area, in pixels.
    static constexpr int kBorder = 1;

    // The box takes the focus only from the keyboard (Tab, Backtab), never from a click, so that
    // Space and Return press it only once the player chose it. A press of the mouse on the box
    // or its caption hands a focus it has back to the window, where keys press nothing.
    explicit PictureBox(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    // The picture is shared, not copied (QPixmap is implicitly shared).
    void setPicture(const QPixmap &picture);

    // Top-left corner of the client area, where the picture and child captions are placed from.
    QPoint clientOrigin() const { return {kBorder, kBorder}; }

    // The text of the caption label placed on the box, or "" without one. Screen readers name the
    // button with it (unless an accessible name is set), so the name follows the caption.
    QString caption() const;

    // Acts as a click, as Space and Return on the focused box and a screen reader's press do.
    void click();

    // Whether the focus mark shows: the box has the focus and it came from the keyboard.
    bool showsFocusMark() const { return hasFocus() && m_keyboardFocus; }

signals:
    // A left press and release inside the box, or Space or Return while it has the focus; the
    // second press of a double click is not a click.
    void clicked();
    // A left press inside the box: a click is likely to follow, once the button is let go.
    void pressed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setKeyboardFocus(bool keyboardFocus);
    void giveUpFocus();

    QPixmap m_picture;
    ClickGesture m_click;
    // Set when the focus came by Tab, Backtab or a shortcut. The focus leaving and coming back
    // with the window (a dialog opened and closed) keeps it.
    bool m_keyboardFocus = false;
};
