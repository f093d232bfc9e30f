// SPDX-License-Identifier: GPL-3.0-or-later
// A click label that opens an address: it looks like any click label, and screen readers see a link.
#pragma once

#include "widgets/ClickLabel.h"

class LinkLabel : public ClickLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);
};
