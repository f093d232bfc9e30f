// The file chooser: one existing file picked in a modal file-open dialog, and a recorder that
// tests put in its place.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Shows a modal file-open dialog owned by owner (may be null), opening in initialDirectory and
// listing the files that match filter, given in the Windows list form (description, NUL,
// ";"-separated patterns, NUL). Only an existing file can be chosen: the dialog itself refuses a
// name that does not exist. Returns the chosen file's full path with native separators and makes
// that file's folder the current directory, so the next browse from the current directory opens
// there. Returns "" when the user cancels or closes the dialog; nothing is reported.
// While a ChooseFileRecorder is alive no dialog is shown: the request is recorded and answered
// by the recorder, and the current directory is left alone.
QString ChooseFile(QWidget *owner, const QString &filter, const QString &initialDirectory);

// Records every file chooser asked for while it lives, in order, and answers each one with the
// next of its answers ("" once they run out, as if the user had cancelled). One recorder at a time.
class ChooseFileRecorder
{
public:
    struct Request
    {
        QWidget *owner = nullptr; // not owned; only for comparison
        QString filter;
        QString initialDirectory;
    };

    ChooseFileRecorder();
    ~ChooseFileRecorder();
    ChooseFileRecorder(const ChooseFileRecorder &) = delete;
    ChooseFileRecorder &operator=(const ChooseFileRecorder &) = delete;

    QList<Request> requests;
    QStringList answers;
};
