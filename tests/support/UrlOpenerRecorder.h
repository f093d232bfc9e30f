// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses recorded on their way to be opened, for tests.
#pragma once

#include "system/UrlOpener.h"

#include <QList>
#include <QObject>
#include <QPointer>

// Records every request, in order, then hands it on to another opener (none: only recorded).
class UrlOpenerRecorder : public UrlOpener
{
public:
    struct Call
    {
        QPointer<QObject> owner;
        QString operation;
        QString file;
    };

    // next is not owned and must outlive the recorder.
    explicit UrlOpenerRecorder(UrlOpener *next = nullptr);

    bool shellExecute(QObject *owner, const QString &operation, const QString &file) override;

    QList<Call> calls;

private:
    UrlOpener *m_next = nullptr;
};
