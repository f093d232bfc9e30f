// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers see of a window made of a plain widget: a frame named by its title.
#pragma once

#include <QAccessibleWidget>

class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window);

    // Makes Qt describe every top-level plain widget with this class (without it such a window is
    // a mere filler to a reader); once is enough, later calls do nothing.
    static void installFactory();
};
