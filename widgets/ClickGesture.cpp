// SPDX-License-Identifier: GPL-3.0-or-later
// What makes a click on a control: a left press and a release over it; the second press of a double click is none.
#include "widgets/ClickGesture.h"

#include <QMouseEvent>
#include <QWidget>

bool ClickGesture::press(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    return event->button() == Qt::LeftButton;
}

bool ClickGesture::release(QMouseEvent *event, const QWidget *control)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return false;
    m_pressed = false;
    return control->rect().contains(event->position().toPoint());
}

void ClickGesture::doubleClick(QMouseEvent *event)
{
    event->accept();
    m_pressed = false;
}
