#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Burrowix and its tests twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
# The real-server test starts its own sound servers: PulseAudio, and PipeWire with its PulseAudio
# service (WirePlumber wants a session bus).
scripts/install-deps.sh pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" windir="$scratch/windows" XDG_RUNTIME_DIR="$scratch/runtime"
# Leaks fail the sanitizer run, except the other libraries' own that tests/lsan.supp names (an
# absolute path: the process tests start the program in other folders).
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions='$PWD/tests/lsan.supp':print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

jobs=$(nproc)
cmake -S . -B build -DBUILD_TESTING=ON -DBURROWIX_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

cmake -S . -B build-sanitize -DBUILD_TESTING=ON -DBURROWIX_WERROR=ON -DBURROWIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"
