#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sound through a real sound server, beside the dummy driver's figures of bench/run.sh: for
# PulseAudio and for PipeWire (with its PulseAudio service), each with a null sink whose monitor
# is recorded, Start → the music heard (first game, later games after the output closed, the
# output still open), press → hit sound heard (median, p90), the same for a bare client of the
# server as the yardstick, and the drop-outs of the music in a 60 s game with two busy loops beside
# it. Prints one Markdown table.
#
#   bench/real-server.sh [BUILD_DIR]    (default build-bench; builds sound_server_tests there)
#
# The figures come from the recording, so they include the server's own path and the recorder's;
# the bare client's figure shows how much that is. Not part of the tests and not run in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
export LC_ALL=C

scripts/install-deps.sh pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus
[ -d "$build" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"${JOBS:-2}" --target sound_server_tests >&2
program="$build/tests/sound/sound_server_tests"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    windir="$scratch/windows" XDG_RUNTIME_DIR="$scratch/runtime"

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for server in pulseaudio pipewire; do
    echo "== real server: $server" >&2
    "$program" --gtest_also_run_disabled_tests --gtest_filter="Servers/RealServer.DISABLED_Figures/$server" \
        | awk '$1 == "real-server"' >"$scratch/$server" || echo "real-server.sh: the $server run failed" >&2
done
figure() { awk -v f="$2" '$2 == f { $1 = ""; $2 = ""; print }' "$scratch/$1"; }
cell() { local v; v=$(figure "$1" "$2" | median); echo "$v ms"; }

echo
echo "| through a real server (null sink, monitor recorded) | goal | PulseAudio | PipeWire |"
echo "|---|---|---|---|"
echo "| Start (a click held 80 ms) → music heard, first game | < 50 ms | $(figure pulseaudio start-to-music-first-ms) ms | $(figure pipewire start-to-music-first-ms) ms |"
echo "| … later game after the output closed (median of 5) | < 50 ms | $(cell pulseaudio start-to-music-closed-held-ms) | $(cell pipewire start-to-music-closed-held-ms) |"
echo "| Start pressed and let go at once → music heard, later game after the output closed (median of 5) | — | $(cell pulseaudio start-to-music-closed-ms) | $(cell pipewire start-to-music-closed-ms) |"
echo "| Start → music heard, output still open (median of 5) | < 50 ms | $(cell pulseaudio start-to-music-open-ms) | $(cell pipewire start-to-music-open-ms) |"
hits() { read -r p50 p90 < <(figure "$1" press-to-hit-ms); echo "$p50 / $p90 ms"; }
echo "| press → hit sound heard, median / p90 of 20 | p90 < 30 ms | $(hits pulseaudio) | $(hits pipewire) |"
bare() { read -r p50 p90 < <(figure "$1" bare-client-to-heard-ms); echo "$p50 / $p90 ms"; }
echo "| the yardstick: a bare client (pacat asking for 1 ms) → heard, median / p90 of 20 | — | $(bare pulseaudio) | $(bare pipewire) |"
echo "| music drop-outs in a 60 s game, two busy loops beside it | 0 | $(figure pulseaudio drop-outs-in-60-s) | $(figure pipewire drop-outs-in-60-s) |"
echo
echo "Drop-outs (when in the music : how long): PulseAudio $(figure pulseaudio drop-outs-at | xargs); PipeWire $(figure pipewire drop-outs-at | xargs)."
echo "Load while measuring: $(cut -d' ' -f1-3 /proc/loadavg). Command: $program --gtest_also_run_disabled_tests --gtest_filter='Servers/RealServer.DISABLED_Figures/*'"
