// SPDX-License-Identifier: GPL-3.0-or-later
// What makes a click on a control: a left press and a release over it; the second press of a double click is none.
#pragma once

class QMouseEvent;
class QWidget;

class ClickGesture
{
public:
    // Each takes the control's mouse event, accepts it so that it does not reach the window
    // under the control, and tells whether it begins (a left press) or completes a click.
    bool press(QMouseEvent *event);
    bool release(QMouseEvent *event, const QWidget *control);
    void doubleClick(QMouseEvent *event);

private:
    bool m_pressed = false;
};
