#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, into build-bench/), measures the game beside a bare Qt 6 window
# and prints one table of the figures with the command that reproduces each.
#
#   bench/run.sh [--no-build] [--runs N] [--wait-quiet LOAD] [--summary FILE]
#
#   --no-build        use what is in build-bench/ as it stands
#   --runs N          start-up runs of each program for the first-paint median (default 15)
#   --wait-quiet L    before measuring, wait (up to 30 minutes) until the 1-minute load is below L
#   --summary FILE    also write every figure as "<name> <value>..." lines, to compare runs
#   JOBS=N            parallel build jobs (default 2)
#
# Every program runs in a real X window on its own Xvfb (QT_QPA_PLATFORM=xcb), with sound through
# SDL's dummy driver (which mixes in real time, so the synthesizer's work is counted), and with
# scratch XDG_CONFIG_HOME, windir and XDG_RUNTIME_DIR, on a session bus as on a desktop (without
# one, SDL's and Qt's first use of D-Bus starts a bus of its own through X11). When GNOME Mines (gnome-mines) or KMines
# (kmines) is installed, it is measured beside them (started under dbus-run-session with scratch
# XDG folders, found by its window's class). Whole-process figures follow the machine's load: run
# it on a quiet machine. It takes about eight minutes after the build. Not part of the tests and
# not run in CI.
set -euo pipefail

build=1 runs=15 quiet_load="" summary=""
arguments=("$@") # for the run under a session bus below
while [ $# -gt 0 ]; do
    case $1 in
        --no-build) build=0; shift ;;
        --runs) runs=$2; shift 2 ;;
        --wait-quiet) quiet_load=$2; shift 2 ;;
        --summary) summary=$(realpath -m "$2"); shift 2 ;;
        *) echo "usage: bench/run.sh [--no-build] [--runs N] [--wait-quiet LOAD] [--summary FILE]" >&2; exit 2 ;;
    esac
done

cd "$(dirname "$0")/.."
export LC_ALL=C
export PATH="$PATH:/usr/games" # where Debian puts the peers

# --- what it needs -------------------------------------------------------------------------------
scripts/install-deps.sh xvfb xauth time libbenchmark-dev xdotool dbus
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- "$0" "${arguments[@]}"
fi

if [ $build -eq 1 ]; then
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBURROWIX_BENCH=ON -DBUILD_TESTING=ON >/dev/null
    cmake --build build-bench -j"${JOBS:-2}" --target burrowix_probe bare_window burrowix_bench mixer_bench >&2
fi
bin=build-bench/bench
for program in burrowix_probe bare_window burrowix_bench mixer_bench; do
    [ -x "$bin/$program" ] || { echo "run.sh: $bin/$program is missing; build with -DBURROWIX_BENCH=ON" >&2; exit 1; }
done

# --- a scratch home and a screen of our own ------------------------------------------------------
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/config" windir="$scratch/windows" XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
unset BURROWIX_BENCH_PROBE BURROWIX_BENCH_T0 SDL_SOUNDFONTS

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")"

load1() { cut -d' ' -f1 /proc/loadavg; }
if [ -n "$quiet_load" ]; then
    for _ in $(seq 120); do
        awk -v l="$(load1)" -v q="$quiet_load" 'BEGIN { exit !(l < q) }' && break
        echo "waiting for a quiet machine: load $(load1)" >&2
        sleep 15
    done
fi
load_before=$(load1)

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# CPU seconds (user + system, every thread) a process has used so far.
cpu_seconds() { sed 's/.*) //' "/proc/$1/stat" | awk -v hz="$(getconf CLK_TCK)" '{ print ($12 + $13) / hz }'; }
# Starts a program under /usr/bin/time -v; sets run_pid to the program's own process id.
start_timed() {
    local out=$1; shift
    rm -f "$scratch/pid"
    /usr/bin/time -v -o "$out.time" bash -c 'echo $$ >"$0/pid"; exec "$@"' "$scratch" "$@" >"$out" 2>"$out.err" &
    timed_pid=$!
    for _ in $(seq 100); do [ -s "$scratch/pid" ] && break; sleep 0.05; done
    run_pid=$(cat "$scratch/pid")
}
# "<thread id> <ns on a processor> <times put on a processor>" of each thread of the process that is
# alive, from the scheduler's own count (/proc/<pid>/task/<tid>/schedstat). A thread may end between
# the listing of the folder and its reading: that is not an error.
task_stats() {
    local task
    for task in "/proc/$1"/task/*; do
        [ -r "$task/schedstat" ] && echo "${task##*/} $(cat "$task/schedstat" 2>/dev/null)"
    done 2>/dev/null || true
}
# "<percent> <percent, schedstat> <wake-ups a second>" of one core a process uses from second $2
# to second $3 after this call: from /proc/<pid>/stat (10 ms ticks), then from the threads'
# schedstat, each thread counted from the first reading (or from its start, if it started later)
# to the second; a thread that ended in between drops out rather than making the sum go back.
# Wake-ups: each time a sleeping thread was put back on a processor.
cpu_percent() {
    local pid=$1 from=$2 to=$3 a b
    sleep "$from"; a=$(cpu_seconds "$pid" 2>/dev/null || echo nan); task_stats "$pid" >"$scratch/tasks-a"
    sleep "$((to - from))"; b=$(cpu_seconds "$pid" 2>/dev/null || echo nan); task_stats "$pid" >"$scratch/tasks-b"
    if [ "$a" = nan ] || [ "$b" = nan ]; then echo "run.sh: process $pid ended before the CPU figure was taken" >&2; echo "nan nan nan"; return; fi
    awk -v a="$a" -v b="$b" -v s="$((to - from))" '
        FILENAME == ARGV[1] { ns[$1] = $2; n[$1] = $4; next }
        { dns += $2 - ns[$1]; dn += $4 - n[$1] }
        END { printf "%.2f %.3f %.1f\n", 100 * (b - a) / s, 100 * dns / 1e9 / s, dn / s }' "$scratch/tasks-a" "$scratch/tasks-b"
}
max_rss_mib() { awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$1.time"; }

# --- in-process figures --------------------------------------------------------------------------
echo "== in-process benchmarks (Google Benchmark)" >&2
figures="$scratch/figures"
"$bin/burrowix_bench" --figures="$figures" >&2
"$bin/mixer_bench" --figures="$figures" >&2
figure() { awk -v f="$1" -v c="$2" '$1 == f { print $c; found = 1 } END { if (!found) print "nan" }' "$figures"; }

# --- start of the process to the first painted window --------------------------------------------
echo "== first paint, $runs runs of each, taking turns" >&2
# "<wall> <window-thread cpu> <process cpu>" milliseconds from the start of program $1 to its first
# painted window; $2 is preloaded if given.
first_paint() {
    local out
    out=$(LD_PRELOAD=${2:-} BURROWIX_BENCH_PROBE=first-paint BURROWIX_BENCH_T0=$EPOCHREALTIME "$1")
    awk '{ v[$1] = $2 } END { print v["first-paint-ms"], v["first-paint-thread-cpu-ms"], v["first-paint-process-cpu-ms"] }' <<<"$out"
}
first_paint "$bin/burrowix_probe" >/dev/null # warm the caches for both
first_paint "$bin/bare_window" >/dev/null
# The bare window once more with SDL2_mixer and every library it needs loaded at its start, as
# they are in the game: what linking the sound stack costs before anything is drawn.
mixer_library="$(pkg-config --variable=libdir SDL2_mixer)/libSDL2_mixer-2.0.so.0"
: >"$scratch/paint-ours"; : >"$scratch/paint-bare"; : >"$scratch/paint-bare-mixer"
for _ in $(seq "$runs"); do
    first_paint "$bin/burrowix_probe" >>"$scratch/paint-ours"
    first_paint "$bin/bare_window" >>"$scratch/paint-bare"
    first_paint "$bin/bare_window" "$mixer_library" >>"$scratch/paint-bare-mixer"
done
# The median of column $2 of file $1.
column_median() { awk -v c="$2" '{ print $c }' "$1" | median; }
ours_paint_ms=$(column_median "$scratch/paint-ours" 1)
bare_paint_ms=$(column_median "$scratch/paint-bare" 1)
bare_mixer_paint_ms=$(column_median "$scratch/paint-bare-mixer" 1)
paint_cpu() { printf 'window thread %s, all threads %s' "$(ms "$(column_median "$1" 2)")" "$(ms "$(column_median "$1" 3)")"; }
# The ratio of our median to the bare window's in each third of the runs (runs taken in turns), as
# three shorter runs would give it: "1.04 / 1.07 / 1.05".
paint_thirds() {
    local third=$(( (runs + 2) / 3 )) out="" part
    for part in 0 1 2; do
        local o b
        o=$(awk -v c=1 -v f=$((part * third + 1)) -v t=$(((part + 1) * third)) 'NR >= f && NR <= t { print $c }' "$scratch/paint-ours" | median)
        b=$(awk -v c=1 -v f=$((part * third + 1)) -v t=$(((part + 1) * third)) 'NR >= f && NR <= t { print $c }' "$scratch/paint-bare" | median)
        out="$out${out:+ / }$(awk -v o="$o" -v b="$b" 'BEGIN { if (b + 0 > 0) printf "%.2f", o / b; else print "nan" }')"
    done
    echo "$out"
}

# --- idle: window open, no game ------------------------------------------------------------------
echo "== idle CPU, 3 s to 23 s after the start" >&2
start_timed "$scratch/bare-idle" env BURROWIX_BENCH_PROBE=idle:24 "$bin/bare_window"
read -r bare_idle_cpu bare_idle_precise bare_idle_wakeups < <(cpu_percent "$run_pid" 3 23)
wait "$timed_pid" || true
bare_rss=$(max_rss_mib "$scratch/bare-idle")
# The probe's own reading at the end of the idle time: "<VmRSS> <VmHWM>" in MiB.
probe_memory() { awk '$1 == "idle-rss-mib" { r = $2 } $1 == "idle-hwm-mib" { h = $2 } END { printf "%.1f %.1f\n", r, h }' "$1"; }
read -r bare_idle_vmrss bare_idle_vmhwm < <(probe_memory "$scratch/bare-idle")
start_timed "$scratch/ours-idle" env BURROWIX_BENCH_PROBE=idle:24 "$bin/burrowix_probe"
read -r ours_idle_cpu ours_idle_precise ours_idle_wakeups < <(cpu_percent "$run_pid" 3 23)
wait "$timed_pid" || true
ours_idle_rss=$(max_rss_mib "$scratch/ours-idle")
read -r ours_idle_vmrss ours_idle_vmhwm < <(probe_memory "$scratch/ours-idle")

# --- idle again after a Start and a Stop ---------------------------------------------------------
echo "== idle CPU after a Start and a Stop, 8 s to 28 s after the start" >&2
start_timed "$scratch/ours-startstop" env BURROWIX_BENCH_PROBE=startstop:26 "$bin/burrowix_probe"
read -r ours_after_cpu ours_after_precise ours_after_wakeups < <(cpu_percent "$run_pid" 8 28)
wait "$timed_pid" || true

# --- Start to the first music mixed, in a fresh process (the first game of a run) ----------------
# Start let go at once, and Start held down 80 ms as in a quick click (the press readies the music).
echo "== start to music in the first game, 7 runs of each" >&2
: >"$scratch/first-music"
: >"$scratch/first-music-held"
for _ in $(seq 7); do
    BURROWIX_BENCH_PROBE=first-music "$bin/burrowix_probe" 2>/dev/null | awk '$1 == "start-to-music-ms" { print $2 }' >>"$scratch/first-music" || true
    BURROWIX_BENCH_PROBE=first-music:80 "$bin/burrowix_probe" 2>/dev/null | awk '$1 == "start-to-music-ms" { print $2 }' >>"$scratch/first-music-held" || true
done
first_music_ms=$(median <"$scratch/first-music")
first_music_max=$(sort -g "$scratch/first-music" | tail -1)
first_held_ms=$(median <"$scratch/first-music-held")
first_held_max=$(sort -g "$scratch/first-music-held" | tail -1)

# --- the peers, when installed ------------------------------------------------------------------
# "<ms to a mapped window> <max RSS MiB> <cpu %> <schedstat %> <wake-ups/s>" of a peer over 24 s
# idle, or nothing when it is not installed. $1 the program, $2 its window's class.
peer() {
    local program=$1 class=$2 home="$scratch/peer-$1" t0 shown pid window
    command -v "$program" >/dev/null || return 0
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"; chmod 700 "$home/runtime"
    t0=$EPOCHREALTIME
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        /usr/bin/time -v -o "$scratch/peer-$program.time" dbus-run-session -- "$program" >/dev/null 2>&1 &
    local timed=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --class "$class" 2>/dev/null | head -1)
    shown=$EPOCHREALTIME
    [ -n "$window" ] || { echo "run.sh: no window of $program appeared" >&2; kill "$timed" 2>/dev/null; wait "$timed" 2>/dev/null; return 0; }
    pid=$(xdotool getwindowpid "$window" 2>/dev/null || true)
    local cpu="nan nan nan"
    [ -n "$pid" ] && cpu=$(cpu_percent "$pid" 3 23)
    xdotool windowclose "$window" 2>/dev/null || true
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    wait "$timed" 2>/dev/null || true
    awk -v a="$t0" -v b="$shown" 'BEGIN { printf "%.1f ", (b - a) * 1000 }'
    printf '%s %s\n' "$(max_rss_mib "$scratch/peer-$program")" "$cpu"
}
echo "== the peers, when installed" >&2
peer_mines=$(peer gnome-mines gnome-mines)
peer_kmines=$(peer kmines kmines)

# --- one whole game with music -------------------------------------------------------------------
echo "== one game of 60 s with music (Start a second after the first paint)" >&2
start_timed "$scratch/game" env BURROWIX_BENCH_PROBE=game "$bin/burrowix_probe"
read -r game_cpu game_precise _ < <(cpu_percent "$run_pid" 15 25)
wait "$timed_pid" || true
game_rss=$(max_rss_mib "$scratch/game")
game_length=$(awk '$1 == "game-length-s" { print $2 }' "$scratch/game")
game_clock=$(awk '$1 == "game-clock-s" { print $2 }' "$scratch/game")
announcement=$(awk '$1 == "announcement-ms" { print $2 }' "$scratch/game")
after_game_rss=$(awk '$1 == "after-game-rss-mib" { printf "%.1f", $2 }' "$scratch/game")
[ -n "$after_game_rss" ] || after_game_rss=nan
[ -n "$game_length" ] || { game_length=nan; echo "run.sh: the game never announced its end:" >&2; cat "$scratch/game.err" >&2; }
load_after=$(load1)

# --- the table -----------------------------------------------------------------------------------
# "yes" or "NO" for a condition on the value v; "?" when the figure is missing.
met() { awk -v v="$1" "BEGIN { if (v !~ /^-?[0-9.]+\$/) { print \"?\"; exit } v += 0; print (($2) ? \"yes\" : \"NO\") }"; }
# "yes" when $1 <= $3 and $2 <= $4, "NO" otherwise, "?" when either is missing.
both() { awk -v a="$1" -v b="$2" -v x="$3" -v y="$4" 'BEGIN { if (a !~ /^-?[0-9.]+$/ || b !~ /^-?[0-9.]+$/) print "?"; else print (a + 0 <= x && b + 0 <= y) ? "yes" : "NO" }'; }
# The same with both strictly below.
below() { awk -v a="$1" -v b="$2" -v x="$3" -v y="$4" 'BEGIN { if (a !~ /^-?[0-9.]+$/ || b !~ /^-?[0-9.]+$/) print "?"; else print (a + 0 < x && b + 0 < y) ? "yes" : "NO" }'; }
row() { printf '| %s | %s | %s | %s | %s | `%s` |\n' "$@"; }
ms() { awk -v v="$1" 'BEGIN { printf "%.3f ms", v }'; }
in_process() {
    if [ "$(figure "$1" 2)" = nan ]; then echo "not measured (see the benchmark's error above)"; return; fi
    printf '%s (p90 %s, max %s)' "$(ms "$(figure "$1" 2)")" "$(ms "$(figure "$1" 3)")" "$(ms "$(figure "$1" 4)")"
}

ratio=$(awk -v o="$ours_paint_ms" -v b="$bare_paint_ms" 'BEGIN { printf "%.2f", o / b }')
rss_over=$(awk -v o="$game_rss" -v b="$bare_rss" 'BEGIN { printf "%.1f", o - b }')
step=$(figure timer1-step 2) stop=$(figure stop 2) frame=$(figure press-to-hit-frame 2) sound=$(figure press-to-hit-sound 2)
cpu_model=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)

echo
echo "Machine: $cpu_model, $(nproc) cores, $(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo); $(uname -sr);" \
     "Qt $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null), SDL2_mixer $(dpkg-query -W -f='${Version}' libsdl2-mixer-2.0-0 2>/dev/null);" \
     "load $load_before before, $load_after after; $(date -u '+%Y-%m-%d %H:%M UTC')."
echo "Every command runs with DISPLAY on Xvfb, QT_QPA_PLATFORM=xcb, SDL_AUDIODRIVER=dummy and scratch XDG_CONFIG_HOME, windir, XDG_RUNTIME_DIR."
echo
echo "| figure | goal | Burrowix | bare Qt window | met | command |"
echo "| --- | --- | --- | --- | --- | --- |"
row "start to first painted window (median of $runs; each third of the runs)" "≤ 1.10 × bare" "$(ms "$ours_paint_ms") ($ratio ×; $(paint_thirds))" "$(ms "$bare_paint_ms")" \
    "$(met "$ratio" "v <= 1.10")" "BURROWIX_BENCH_PROBE=first-paint BURROWIX_BENCH_T0=\$EPOCHREALTIME $bin/burrowix_probe  (and $bin/bare_window)"
thread_over=$(awk -v o="$(column_median "$scratch/paint-ours" 2)" -v b="$(column_median "$scratch/paint-bare" 2)" 'BEGIN { printf "%.1f", o - b }')
row "… processor time until then (median)" "window thread ≤ bare + 5 ms" "$(paint_cpu "$scratch/paint-ours") (+$thread_over ms)" "$(paint_cpu "$scratch/paint-bare")" \
    "$(met "$thread_over" "v <= 5")" "the same runs"
row "… the bare window with SDL2_mixer's libraries loaded too" "(diagnostic)" "—" "$(ms "$bare_mixer_paint_ms")" "" \
    "LD_PRELOAD=$mixer_library BURROWIX_BENCH_PROBE=first-paint BURROWIX_BENCH_T0=\$EPOCHREALTIME $bin/bare_window"
row "Form1 built and loaded (Form_Load with OpenMusic): first in the process / later ones" "(diagnostic)" \
    "$(ms "$(figure window-load-first 2)") / $(in_process window-load)" "—" "" "$bin/burrowix_bench --benchmark_filter=^WindowLoad/"
row "peak memory, one game with music (max RSS)" "≤ bare + 40 MiB" "$game_rss MiB (+$rss_over MiB; idle $ours_idle_rss MiB)" "$bare_rss MiB" \
    "$(met "$rss_over" "v <= 40")" "/usr/bin/time -v env BURROWIX_BENCH_PROBE=game $bin/burrowix_probe  (bare: BURROWIX_BENCH_PROBE=idle:24 $bin/bare_window)"
row "Timer1_Timer + repaint of the field" "< 0.25 ms median, p90 < 0.5 ms" "$(in_process timer1-step)" "—" \
    "$(below "$step" "$(figure timer1-step 3)" 0.25 0.5)" "$bin/burrowix_bench --benchmark_filter=^Timer1Step/"
row "… of which the window's thread ran on a processor" "(diagnostic)" "$(in_process timer1-step-cpu)" "—" "" \
    "$bin/burrowix_bench --benchmark_filter=^Timer1Step/"
row "… with a repaint of the whole window" "(bound)" "$(in_process timer1-step-full-repaint)" "—" "" \
    "$bin/burrowix_bench --benchmark_filter=^Timer1StepFullRepaint"
row "Stop (ResetGame + RewindMusic + repaint), window's thread" "≤ 0.5 ms median, p90 ≤ 1 ms" "$(in_process stop)" "—" \
    "$(both "$stop" "$(figure stop 3)" 0.5 1)" "$bin/burrowix_bench --benchmark_filter=^Stop/"
row "… of which the window's thread ran on a processor" "(diagnostic)" "$(in_process stop-cpu)" "—" "" \
    "$bin/burrowix_bench --benchmark_filter=^Stop/"
row "Start (PlayMusic + repaint)" "—" "$(in_process start)" "—" "" \
    "$bin/burrowix_bench --benchmark_filter=^Stop/"
row "press on a raised head → hit frame painted" "< 16 ms" "$(in_process press-to-hit-frame)" "—" \
    "$(met "$frame" "v < 16")" "$bin/burrowix_bench --benchmark_filter=^PressToHitFrame/"
row "press on a raised head → hit sound's first sample mixed, during a game" "< 16 ms at p90" "$(in_process press-to-hit-sound)" "—" \
    "$(met "$(figure press-to-hit-sound 3)" "v < 16")" "$bin/burrowix_bench --benchmark_filter=^PressToHitSound/"
row "… the first hit of each game" "< 16 ms at p90" "$(in_process press-to-hit-sound-first)" "—" \
    "$(met "$(figure press-to-hit-sound-first 3)" "v < 16")" "$bin/burrowix_bench --benchmark_filter=^PressToHitSound/"
idle_over=$(awk -v o="$ours_idle_precise" -v b="$bare_idle_precise" 'BEGIN { printf "%.3f", o - b }')
after_over=$(awk -v o="$ours_after_precise" -v b="$bare_idle_precise" 'BEGIN { printf "%.3f", o - b }')
wake_over=$(awk -v o="$ours_idle_wakeups" -v b="$bare_idle_wakeups" 'BEGIN { printf "%.1f", o - b }')
wake_after_over=$(awk -v o="$ours_after_wakeups" -v b="$bare_idle_wakeups" 'BEGIN { printf "%.1f", o - b }')
row "CPU and wake-ups, window open, no game (3–23 s)" "≤ bare + 0.05 %, ≤ bare + 1 wake-up/s" \
    "$ours_idle_cpu % (schedstat $ours_idle_precise %), $ours_idle_wakeups wake-ups/s" "$bare_idle_cpu % (schedstat $bare_idle_precise %), $bare_idle_wakeups wake-ups/s" \
    "$(both "$idle_over" "$wake_over" 0.05 1)" \
    "BURROWIX_BENCH_PROBE=idle:24 $bin/burrowix_probe &  then /proc/\$!/stat and task/*/schedstat at 3 s and 23 s"
row "… the same after a Start and a Stop (8–28 s)" "≤ bare + 0.05 %, ≤ bare + 1 wake-up/s" \
    "$ours_after_cpu % (schedstat $ours_after_precise %), $ours_after_wakeups wake-ups/s" "(above)" \
    "$(both "$after_over" "$wake_after_over" 0.05 1)" \
    "BURROWIX_BENCH_PROBE=startstop:26 $bin/burrowix_probe &  then the same at 8 s and 28 s"
row "peak memory before the first game (max RSS, idle 24 s)" "≤ bare + 7 MiB" "$ours_idle_rss MiB (+$(awk -v o="$ours_idle_rss" -v b="$bare_rss" 'BEGIN { printf "%.1f", o - b }') MiB)" "$bare_rss MiB" \
    "$(met "$(awk -v o="$ours_idle_rss" -v b="$bare_rss" 'BEGIN { print o - b }')" "v <= 7")" "/usr/bin/time -v env BURROWIX_BENCH_PROBE=idle:24 $bin/burrowix_probe"
hwm_over=$(awk -v o="$ours_idle_vmhwm" -v b="$bare_idle_vmhwm" 'BEGIN { printf "%.1f", o - b }')
row "… the same from inside the process (VmHWM, and VmRSS, at the end of the idle 24 s)" "≤ bare + 7 MiB" \
    "$ours_idle_vmhwm MiB (+$hwm_over MiB); resident $ours_idle_vmrss MiB" "$bare_idle_vmhwm MiB; resident $bare_idle_vmrss MiB" \
    "$(met "$hwm_over" "v <= 7")" "BURROWIX_BENCH_PROBE=idle:24 $bin/burrowix_probe  (prints idle-rss-mib, idle-hwm-mib)"
row "resident memory idle after a game (8 s after the first announcement)" "≤ bare + 24 MiB" "$after_game_rss MiB (+$(awk -v o="$after_game_rss" -v b="$bare_rss" 'BEGIN { printf "%.1f", o - b }') MiB)" "$bare_rss MiB (peak)" \
    "$(met "$(awk -v o="$after_game_rss" -v b="$bare_rss" 'BEGIN { print o - b }')" "v <= 24")" "BURROWIX_BENCH_PROBE=game $bin/burrowix_probe  (prints after-game-rss-mib)"
row "Start (a click held 80 ms) → first buffer mixed with the music, first game of a run (median of 7)" "< 50 ms" "$(ms "$first_held_ms") (max $(ms "$first_held_max"))" "—" \
    "$(met "$first_held_ms" "v < 50")" "BURROWIX_BENCH_PROBE=first-music:80 $bin/burrowix_probe"
row "… later games (output closed after the Stop before)" "< 50 ms" "$(in_process start-to-music-held)" "—" \
    "$(met "$(figure start-to-music-held 2)" "v < 50")" "$bin/burrowix_bench --benchmark_filter=^StartToMusic/80"
row "… Start pressed and let go at once, first game" "—" "$(ms "$first_music_ms") (max $(ms "$first_music_max"))" "—" \
    "" "BURROWIX_BENCH_PROBE=first-music $bin/burrowix_probe"
row "… Start pressed and let go at once, later games" "—" "$(in_process start-to-music)" "—" \
    "" "$bin/burrowix_bench --benchmark_filter=^StartToMusic/0"
row "… the window's thread busy on that Start" "< 1 ms" "$(in_process start-busy)" "—" \
    "$(met "$(figure start-busy 2)" "v < 1")" "$bin/burrowix_bench --benchmark_filter=^StartToMusic"
row "a hit with a 16 MiB hit sound, window's thread (later hits / first hit with the file)" "< 1 ms" \
    "$(in_process hit-large-wave) / $(ms "$(figure hit-large-wave-first 2)")" "—" \
    "$(met "$(figure hit-large-wave 2)" "v < 1")" "$bin/burrowix_bench --benchmark_filter=^HitLargeWave"
row "CPU, window open, no game (3–23 s)" "(old goal < 0.5 %)" "$ours_idle_cpu % (schedstat $ours_idle_precise %)" "$bare_idle_cpu % (schedstat $bare_idle_precise %)" \
    "$(met "$ours_idle_cpu" "v < 0.5")" "BURROWIX_BENCH_PROBE=idle:24 $bin/burrowix_probe &  then utime+stime of /proc/\$!/stat at 3 s and 23 s"
row "CPU during a game with music (15–25 s)" "< 5 % of a core" "$game_cpu % (schedstat $game_precise %)" "—" \
    "$(met "$game_cpu" "v < 5")" "BURROWIX_BENCH_PROBE=game $bin/burrowix_probe &  then utime+stime of /proc/\$!/stat at 15 s and 25 s"
row "length of a game, Start → first announcement" "60.0 s ± 0.05 s" "$game_length s (60th tick at $game_clock s, box $announcement ms later)" "—" \
    "$(met "$game_length" "v >= 59.95 && v <= 60.05")" "BURROWIX_BENCH_PROBE=game $bin/burrowix_probe  (prints game-length-s, game-clock-s, announcement-ms)"
row "reference: SDL2_mixer loading the piece on every open" "—" "$(in_process naive-music-open)" "—" "" \
    "$bin/mixer_bench --benchmark_filter=^MusicLoadEachOpen"
row "reference: SDL2_mixer loading the hit sound on every hit" "—" "$(in_process naive-hit-load)" "—" "" \
    "$bin/mixer_bench --benchmark_filter=^HitSoundLoadEachHit"

if [ -n "$peer_mines$peer_kmines" ]; then
    echo
    echo "Peers (window mapped, seen by xdotool; memory and CPU over 24 s idle, as for the bare window):"
    echo
    echo "| program | start → window mapped | peak memory, idle | idle CPU (schedstat) | wake-ups a second, idle |"
    echo "| --- | --- | --- | --- | --- |"
    echo "| bare Qt window | $(ms "$bare_paint_ms") (first paint) | $bare_rss MiB | $bare_idle_precise % | $bare_idle_wakeups |"
    echo "| Burrowix | $(ms "$ours_paint_ms") (first paint) | $ours_idle_rss MiB | $ours_idle_precise %; after Start/Stop $ours_after_precise % | $ours_idle_wakeups; after Start/Stop $ours_after_wakeups |"
    peer_row() { [ -n "$2" ] && awk -v n="$1" '{ printf "| %s | %.1f ms | %s MiB | %s %% | %s |\n", n, $1, $2, $4, $5 }' <<<"$2"; return 0; }
    peer_row "GNOME Mines" "$peer_mines"
    peer_row "KMines" "$peer_kmines"
fi

if [ -n "$summary" ]; then
    {
        echo "first-paint-ms $ours_paint_ms $bare_paint_ms $bare_mixer_paint_ms"
        echo "first-paint-ratio $ratio $(paint_thirds | tr -d '/' | tr -s ' ')"
        echo "first-paint-thread-cpu-ms $(column_median "$scratch/paint-ours" 2) $(column_median "$scratch/paint-bare" 2)"
        echo "first-paint-process-cpu-ms $(column_median "$scratch/paint-ours" 3) $(column_median "$scratch/paint-bare" 3)"
        echo "max-rss-mib $game_rss $bare_rss $ours_idle_rss"
        echo "idle-vmhwm-mib $ours_idle_vmhwm $bare_idle_vmhwm"
        echo "idle-vmrss-mib $ours_idle_vmrss $bare_idle_vmrss"
        echo "idle-cpu-percent $ours_idle_cpu $bare_idle_cpu $ours_idle_precise $bare_idle_precise"
        echo "idle-wakeups $ours_idle_wakeups $bare_idle_wakeups"
        echo "after-startstop $ours_after_cpu $ours_after_precise $ours_after_wakeups"
        echo "after-game-rss-mib $after_game_rss"
        echo "first-music-ms $first_music_ms $first_music_max $(tr '\n' ' ' <"$scratch/first-music")"
        echo "first-music-held-ms $first_held_ms $first_held_max $(tr '\n' ' ' <"$scratch/first-music-held")"
        echo "peer-gnome-mines $peer_mines"
        echo "peer-kmines $peer_kmines"
        echo "game-cpu-percent $game_cpu $game_precise"
        echo "game-length-s $game_length $game_clock $announcement"
        echo "load $load_before $load_after"
        cat "$figures"
    } >"$summary"
fi

# --- the same through a real sound server (its own script and table) ----------------------------
echo "== through a real sound server" >&2
bench/real-server.sh build-bench || echo "run.sh: the real-server figures could not be taken" >&2
