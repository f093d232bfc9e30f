// SPDX-License-Identifier: GPL-3.0-or-later
// A transparent, left-aligned label that reports a left click instead of passing it to what lies under it.
#pragma once

#include "widgets/ClickGesture.h"

#include <QLabel>
#include <QStaticText>

#include <array>

class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(const QString &text, QWidget *parent = nullptr);

    // Acts as a click, as a screen reader's press on a link does.
    void click();

signals:
    // A left press and release on the label; the second press of a double click is not a click.
    void clicked();
    // A left press on the label: a click is likely to follow, once the button is let go.
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Whether the text is drawn as QLabel draws it but from a laid-out copy: plain text, on one
    // line at the top left, with nothing else in the label.
    bool drawsPlainText() const;
    const QStaticText &laidOut(const QString &text);

    ClickGesture m_click;
    // The texts the label last showed, laid out once each: a caption that changes back and
    // forth (Start, Stop) is drawn without laying it out again.
    std::array<QStaticText, 2> m_laidOut;
    int m_nextLaidOut = 0;
};
