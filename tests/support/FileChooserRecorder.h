// SPDX-License-Identifier: GPL-3.0-or-later
// File choices recorded and answered from a list instead of a dialog, for tests.
#pragma once

#include "forms/FileChooser.h"

#include <QList>
#include <QStringList>

// Records every request, in order, and answers each with the next of its answers ("" once they
// run out, as if the user had cancelled). No dialog is shown and the current directory stays.
class FileChooserRecorder : public FileChooser
{
public:
    struct Request
    {
        QWidget *owner = nullptr; // not owned; only for comparison
        QString filter;
        QString initialDirectory;
    };

    QString ChooseFile(QWidget *owner, const QString &filter, const QString &initialDirectory) override;

    QList<Request> requests;
    QStringList answers;
};
