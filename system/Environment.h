// SPDX-License-Identifier: GPL-3.0-or-later
// Environment variables of the running process.
#pragma once

#include <QString>

namespace Environment {
// The value of the variable, or the empty string when it is not set. Never fails.
QString variable(const char *name);
}
