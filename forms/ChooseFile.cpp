// The file chooser: one existing file picked in a modal file-open dialog, and a recorder that
// tests put in its place.
#include "forms/ChooseFile.h"

#include "forms/FileFilter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
ChooseFileRecorder *activeRecorder = nullptr;
}

QString ChooseFile(QWidget *owner, const QString &filter, const QString &initialDirectory)
{
    if (activeRecorder) {
        activeRecorder->requests.append({owner, filter, initialDirectory});
        return activeRecorder->answers.isEmpty() ? QString() : activeRecorder->answers.takeFirst();
    }
    // Qt's own dialog rather than the desktop's, so that it behaves the same everywhere.
    const QString chosen = QFileDialog::getOpenFileName(owner, QString(), initialDirectory, FileFilter::toQt(filter),
                                                        nullptr, QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return QString();
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return QDir::toNativeSeparators(chosen);
}

ChooseFileRecorder::ChooseFileRecorder()
{
    Q_ASSERT(!activeRecorder);
    activeRecorder = this;
}

ChooseFileRecorder::~ChooseFileRecorder()
{
    activeRecorder = nullptr;
}
