// SPDX-License-Identifier: GPL-3.0-or-later
// File choices recorded and answered from a list instead of a dialog, for tests.
#include "support/FileChooserRecorder.h"

QString FileChooserRecorder::ChooseFile(QWidget *owner, const QString &filter, const QString &initialDirectory)
{
    requests.append({owner, filter, initialDirectory});
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
