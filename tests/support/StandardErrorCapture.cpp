// SPDX-License-Identifier: GPL-3.0-or-later
// Standard error (the descriptor C libraries write to) sent to a file while the object lives.
#include "support/StandardErrorCapture.h"

#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

StandardErrorCapture::StandardErrorCapture(const QString &path)
    : m_path(path)
{
    std::fflush(stderr);
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return; // standard error stays where it was
    m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
}

StandardErrorCapture::~StandardErrorCapture()
{
    restore();
}

QByteArray StandardErrorCapture::text()
{
    restore();
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void StandardErrorCapture::restore()
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    m_saved = -1;
}
