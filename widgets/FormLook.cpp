// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's windows share of their look: a fixed border with a close box only, and label colours.
#include "widgets/FormLook.h"

#include <QPalette>
#include <QWidget>

namespace FormLook {

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}
