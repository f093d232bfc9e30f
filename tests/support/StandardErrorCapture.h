// SPDX-License-Identifier: GPL-3.0-or-later
// Standard error (the descriptor C libraries write to) sent to a file while the object lives.
#pragma once

#include <QByteArray>
#include <QString>

class StandardErrorCapture
{
public:
    explicit StandardErrorCapture(const QString &path);
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    // Gives standard error back, and what was written on it meanwhile.
    QByteArray text();

private:
    void restore();

    QString m_path;
    int m_saved = -1;
};
