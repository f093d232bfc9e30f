// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Options dialog picks a file: the real file dialog, or a recorder in tests.
#pragma once

#include <QString>

class QWidget;

class FileChooser
{
public:
    virtual ~FileChooser() = default;

    // Lets the user pick one existing file in a modal dialog owned by owner (may be null),
    // opening in initialDirectory and listing the files that match filter, given in the Windows
    // list form (description, NUL, ";"-separated patterns, NUL). Returns the chosen file's full
    // path, or "" when the user cancels; nothing is reported.
    virtual QString ChooseFile(QWidget *owner, const QString &filter, const QString &initialDirectory) = 0;
};
