// SPDX-License-Identifier: GPL-3.0-or-later
// The sound wing's log: one line per problem, under "burrowix.sound" (QT_LOGGING_RULES silences or widens it).
#include "sound/engine/SoundLog.h"

Q_LOGGING_CATEGORY(lcSound, "burrowix.sound", QtWarningMsg)
