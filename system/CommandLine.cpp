// SPDX-License-Identifier: GPL-3.0-or-later
// The argument text the program was started with.
#include "system/CommandLine.h"

#include <QCoreApplication>
#include <QStringList>

namespace CommandLine {

QString text()
{
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

}
