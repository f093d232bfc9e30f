// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses recorded on their way to be opened, for tests.
#include "support/UrlOpenerRecorder.h"

UrlOpenerRecorder::UrlOpenerRecorder(UrlOpener *next)
    : m_next(next)
{
}

bool UrlOpenerRecorder::shellExecute(QObject *owner, const QString &operation, const QString &file)
{
    calls.append({owner, operation, file});
    return m_next && m_next->shellExecute(owner, operation, file);
}
