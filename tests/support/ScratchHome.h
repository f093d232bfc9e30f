// SPDX-License-Identifier: GPL-3.0-or-later
// Scratch home folders for a process that runs the game's code outside a session: the tests and the benchmarks.
#pragma once

#include <QTemporaryDir>

class ScratchHome
{
public:
    // Points XDG_CONFIG_HOME, XDG_DATA_HOME, windir and XDG_RUNTIME_DIR into a new temporary folder, so that
    // nothing is written to the real home folder or the real Windows-style folder, and sends
    // windows offscreen and sound to SDL's dummy driver unless QT_QPA_PLATFORM and
    // SDL_AUDIODRIVER say otherwise. Call it before the QApplication is made.
    ScratchHome();
    // Removes the folder and everything in it.
    ~ScratchHome() = default;
    ScratchHome(const ScratchHome &) = delete;
    ScratchHome &operator=(const ScratchHome &) = delete;

private:
    QTemporaryDir m_folder;
};
