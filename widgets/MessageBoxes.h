// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program shows its modal message boxes: the real boxes, or a recorder in tests.
#pragma once

#include <QString>

class QWidget;

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;

    // Shows a modal box with a text, a title and a single OK button, owned by parent (may be
    // null); returns when the user has closed it.
    virtual void showMessageBox(const QString &text, const QString &title, QWidget *parent = nullptr) = 0;
};
