// Opening a web or mail address through the desktop, and a recorder that tests put beside it.
#include "system/ShellExecute.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
ShellExecuteRecorder *activeRecorder = nullptr;
}

bool shellExecute(QObject *owner, const QString &operation, const QString &file)
{
    if (activeRecorder)
        activeRecorder->calls.append({owner, operation, file});
    if (operation != QStringLiteral("open"))
        return false;
    // Tolerant parsing keeps the text as the user sees it; "mailto:x@y" stays one mailto address.
    return QDesktopServices::openUrl(QUrl(file, QUrl::TolerantMode));
}

ShellExecuteRecorder::ShellExecuteRecorder()
{
    Q_ASSERT(!activeRecorder);
    activeRecorder = this;
}

ShellExecuteRecorder::~ShellExecuteRecorder()
{
    activeRecorder = nullptr;
}
