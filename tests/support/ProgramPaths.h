// SPDX-License-Identifier: GPL-3.0-or-later
// The built program, its tests' twin and its audio module, for tests that start a real process.
#pragma once

#include <QString>

inline const QString kProgramPath = QStringLiteral(BURROWIX_PROGRAM);
// The same program with a scripted run built in (support/ScriptedRun.h); never installed.
inline const QString kScriptedProgramPath = QStringLiteral(BURROWIX_SCRIPTED_PROGRAM);
inline const QString kAudioModulePath = QStringLiteral(BURROWIX_AUDIO_MODULE);
