// SPDX-License-Identifier: GPL-3.0-or-later
// A transparent, left-aligned label that reports a left click instead of passing it to what lies under it.
#include "widgets/ClickLabel.h"

#include <QPainter>
#include <QTextDocument>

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

bool ClickLabel::drawsPlainText() const
{
    const QString shown = text();
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    const bool oneLine = !shown.contains(QLatin1Char('\n')) && !shown.contains(QLatin1Char('\t')) && !wordWrap();
    return plain && oneLine && !shown.isEmpty() && !shown.contains(QLatin1Char('&')) && !shown.isRightToLeft()
        && isEnabled() && alignment() == (Qt::AlignLeft | Qt::AlignTop) && frameShape() == QFrame::NoFrame
        && margin() == 0 && indent() <= 0 && layoutDirection() == Qt::LeftToRight && !font().underline()
        && !font().strikeOut() && !font().overline();
}

const QStaticText &ClickLabel::laidOut(const QString &text)
{
    for (const QStaticText &known : m_laidOut) {
        if (known.text() == text)
            return known;
    }
    QStaticText &fresh = m_laidOut[size_t(m_nextLaidOut)];
    m_nextLaidOut = (m_nextLaidOut + 1) % int(m_laidOut.size());
    fresh = QStaticText(text);
    fresh.setTextFormat(Qt::PlainText);
    return fresh;
}

// Laying out a text is most of a label's painting, and on a Stop, after a while of other work,
// the slowest part of the window's repaint: the same pixels as QLabel's, from a copy laid out
// when the text was first shown.
void ClickLabel::paintEvent(QPaintEvent *event)
{
    if (!drawsPlainText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    painter.drawStaticText(contentsRect().topLeft(), laidOut(text()));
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
