// SPDX-License-Identifier: GPL-3.0-or-later
// Environment variables of the running process.
#include "system/Environment.h"

#include <QtGlobal>

namespace Environment {

QString variable(const char *name)
{
    return qEnvironmentVariable(name);
}

}
