// SPDX-License-Identifier: GPL-3.0-or-later
// A transparent, left-aligned label that reports a left click instead of passing it to what lies under it.
#include "widgets/ClickLabel.h"

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
}

void ClickLabel::click()
{
    emit clicked();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (m_click.press(event))
        emit pressed();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, this))
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_click.doubleClick(event);
}
