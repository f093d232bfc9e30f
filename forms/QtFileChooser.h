// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser: one existing file picked in Qt's modal file-open dialog.
#pragma once

#include "forms/FileChooser.h"

class QtFileChooser : public FileChooser
{
public:
    // Only an existing file can be chosen: the dialog itself refuses a name that does not exist.
    // Returns the chosen file's full path with native separators and makes that file's folder the
    // current directory, so the next browse from the current directory opens there.
    QString ChooseFile(QWidget *owner, const QString &filter, const QString &initialDirectory) override;
};
