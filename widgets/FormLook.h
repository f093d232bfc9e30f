// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's windows share of their look: a fixed border with a close box only, and label colours.
#pragma once

#include <Qt>

class QColor;
class QWidget;

namespace FormLook {
// A title bar with the close box only: no minimise or maximise button (the size is fixed too).
constexpr Qt::WindowFlags kFixedBorder = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                       | Qt::MSWindowsFixedSizeDialogHint;

// Sets the colour a label draws its text in.
void setTextColor(QWidget *widget, const QColor &color);
}
