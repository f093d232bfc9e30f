// SPDX-License-Identifier: GPL-3.0-or-later
// A black picture box that shows a picture unscaled at its top-left corner and acts as a button.
#include "widgets/PictureBox.h"

#include "widgets/PictureBoxAccessible.h"

#include <QAccessible>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {
// The focus mark: a dotted line on the box's outer ring of pixels, which is otherwise black.
const QColor kFocusMarkColor = Qt::white;

// Focus that comes or goes only because the window was activated or a popup opened or closed
// leaves the keyboard-focus flag as it was, so the mark is back when the window is.
bool movesWithTheWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
}

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    PictureBoxAccessible::installFactory();
    // The paint event fills every pixel black first, so Qt need not clear the background before
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only Tab and Backtab give the box focus, never a click.
    setFocusPolicy(Qt::TabFocus);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

QString PictureBox::caption() const
{
    // The text of the first QLabel directly inside the box; empty when it has none.
    const auto *label = findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}

void PictureBox::click()
{
    emit clicked();
}

bool PictureBox::event(QEvent *event)
{
    // A press on the caption must end keyboard use as one on the box does.
    if (event->type() == QEvent::ChildAdded) {
        // Every widget child added later is watched too; children that are not widgets are
        // skipped.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool PictureBox::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only watched, never eaten: the child still receives it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        giveUpFocus();
    return QWidget::eventFilter(watched, event);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawPixmap(clientOrigin(), m_picture);
    if (showsFocusMark()) {
        painter.setPen(QPen(kFocusMarkColor, 0, Qt::DotLine));
        // Pulled in by one pixel on the right and bottom so the line stays inside: a 100×80 box is
        // outlined from (0,0) to (99,79).
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Mouse use drops the keyboard mark and the focus before the press counts toward a click.
    giveUpFocus();
    if (m_click.press(event))
        emit pressed();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, this))
        emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    giveUpFocus();
    m_click.doubleClick(event);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only the keypad modifier is ignored, so keypad Enter activates but Shift+Space goes on to
    // QWidget.
    if (!activates || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Accepted but not repeated: holding Space down clicks once.
    if (event->isAutoRepeat())
        return;
    setKeyboardFocus(true);
    emit clicked();
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Tab, Backtab or a shortcut mean keyboard use; any other reason except the window's own
    // clears it.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        setKeyboardFocus(true);
    else if (!movesWithTheWindow(reason))
        setKeyboardFocus(false);
    update();
    QWidget::focusInEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    if (!movesWithTheWindow(event->reason()))
        setKeyboardFocus(false);
    update();
    QWidget::focusOutEvent(event);
}

void PictureBox::giveUpFocus()
{
    setKeyboardFocus(false);
    // Focus goes to the window so the box loses it; a box that is its own window keeps it.
    if (hasFocus() && window() != this)
        window()->setFocus(Qt::MouseFocusReason);
}

void PictureBox::setKeyboardFocus(bool keyboardFocus)
{
    // An unchanged flag needs no repaint.
    if (m_keyboardFocus == keyboardFocus)
        return;
    m_keyboardFocus = keyboardFocus;
    update();
}
