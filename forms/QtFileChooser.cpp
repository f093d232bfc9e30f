// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser: one existing file picked in Qt's modal file-open dialog.
#include "forms/QtFileChooser.h"

#include "forms/FileFilter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString QtFileChooser::ChooseFile(QWidget *owner, const QString &filter, const QString &initialDirectory)
{
    // Qt's own dialog rather than the desktop's, so that it behaves the same everywhere.
    const QString chosen = QFileDialog::getOpenFileName(owner, QString(), initialDirectory, FileFilter::toQt(filter),
                                                        nullptr, QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return QString();
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return QDir::toNativeSeparators(chosen);
}
