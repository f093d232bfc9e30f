// SPDX-License-Identifier: GPL-3.0-or-later
// The real modal message boxes: a text, a title and one OK button, no icon.
#pragma once

#include "widgets/MessageBoxes.h"

class QtMessageBoxes : public MessageBoxes
{
public:
    void showMessageBox(const QString &text, const QString &title, QWidget *parent = nullptr) override;
};
