#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Burrowix into build/ and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

# The game is a window: without a graphical session Qt could only fail with a puzzling message.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Burrowix is a game in a window and needs a graphical session (X11 or Wayland)," >&2
    echo "but neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop session's terminal." >&2
    echo "To build only: cmake -S . -B build && cmake --build build; to run the tests headless: scripts/test.sh" >&2
    exit 1
fi

scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target burrowix
exec build/burrowix "$@"
