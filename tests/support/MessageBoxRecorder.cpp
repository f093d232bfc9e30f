// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes recorded instead of shown, for tests and benchmarks.
#include "support/MessageBoxRecorder.h"

void MessageBoxRecorder::showMessageBox(const QString &text, const QString &title, QWidget *parent)
{
    boxes.append({text, title});
    if (onShow)
        onShow(boxes.last());
    if (showWith)
        showWith->showMessageBox(text, title, parent);
}
