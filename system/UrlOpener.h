// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program hands a web or mail address to be opened: the desktop, or a recorder in tests.
#pragma once

#include <QString>

class QObject;

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // Performs operation on file and returns at once, without waiting for the program that opens
    // it. The only operation known is "open": file, an absolute web address or "mailto:" and an
    // address, is handed on as it stands. owner is the window the request comes from, or none.
    // Returns false when the operation is unknown or the address was refused; nothing is reported
    // to the user.
    virtual bool shellExecute(QObject *owner, const QString &operation, const QString &file) = 0;
};
