// SPDX-License-Identifier: GPL-3.0-or-later
// The argument text the program was started with.
#pragma once

#include <QString>

namespace CommandLine {
// The arguments after the program's name (Qt's own options already taken out by QApplication),
// joined by one blank; the empty string when there are none. Needs the QCoreApplication.
QString text();
}
