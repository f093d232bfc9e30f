#!/usr/bin/env bash
# Installs what is missing, builds Burrowix into build/ and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/burrowix "$@"
