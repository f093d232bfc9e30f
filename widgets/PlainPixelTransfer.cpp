// SPDX-License-Identifier: GPL-3.0-or-later
// Has Qt's X connection send the windows' pixels over its socket instead of sharing memory with the X server.
#include "widgets/PlainPixelTransfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr const char *kVariable = "QT_XCB_NO_MITSHM";
}

PlainPixelTransfer::PlainPixelTransfer()
    : m_set(!qEnvironmentVariableIsSet(kVariable) && qputenv(kVariable, QByteArrayLiteral("1")))
{
}

PlainPixelTransfer::~PlainPixelTransfer()
{
    if (m_set)
        qunsetenv(kVariable);
}
