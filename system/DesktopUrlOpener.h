// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a web or mail address through the desktop's URL handler.
#pragma once

#include "system/UrlOpener.h"

// Hands the address to the desktop (xdg-open through Qt); owner is not used. Whatever the
// desktop shows on its own about a refused address is its own.
class DesktopUrlOpener : public UrlOpener
{
public:
    bool shellExecute(QObject *owner, const QString &operation, const QString &file) override;
};
