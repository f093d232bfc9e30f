// Opening a web or mail address through the desktop, and a recorder that tests put beside it.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QObject>

// Performs operation on file through the desktop's URL handler and returns at once, without
// waiting for the program that opens it. The only operation known is "open": file, an absolute
// web address or "mailto:" and an address, is handed on as it stands. owner is the window the
// request comes from, or none; it is only recorded.
// Returns false when the operation is unknown or the desktop refused the address; nothing is
// reported to the user, whatever the desktop shows on its own is its own.
bool shellExecute(QObject *owner, const QString &operation, const QString &file);

// Records every shellExecute call while it lives, in order; the calls still go through to the
// desktop, so a test registers its own QDesktopServices URL handlers for the schemes it opens.
// One recorder at a time.
class ShellExecuteRecorder
{
public:
    struct Call
    {
        QPointer<QObject> owner;
        QString operation;
        QString file;
    };

    ShellExecuteRecorder();
    ~ShellExecuteRecorder();
    ShellExecuteRecorder(const ShellExecuteRecorder &) = delete;
    ShellExecuteRecorder &operator=(const ShellExecuteRecorder &) = delete;

    QList<Call> calls;
};
