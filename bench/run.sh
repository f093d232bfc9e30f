#!/usr/bin/env bash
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
# scratch XDG_CONFIG_HOME, windir and XDG_RUNTIME_DIR. Whole-process figures follow the machine's
# load: run it on a quiet machine. It takes about five minutes after the build. Not part of the
# tests and not run in CI.
set -euo pipefail

build=1 runs=15 quiet_load="" summary=""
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

# --- what it needs -------------------------------------------------------------------------------
scripts/install-deps.sh xvfb xauth time libbenchmark-dev

if [ $build -eq 1 ]; then
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBURROWIX_BENCH=ON -DBUILD_TESTING=ON >/dev/null
    cmake --build build-bench -j"${JOBS:-2}" >&2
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
# The same to the nanosecond, from the scheduler's own count for each thread that is alive.
cpu_seconds_precise() { cat "/proc/$1"/task/*/schedstat | awk '{ ns += $1 } END { print ns / 1e9 }'; }
# Percent of one core a process uses from second $2 to second $3 after its start: from
# /proc/<pid>/stat (10 ms ticks), then from the threads' schedstat.
cpu_percent() {
    local pid=$1 from=$2 to=$3 a b pa pb
    sleep "$from"; a=$(cpu_seconds "$pid"); pa=$(cpu_seconds_precise "$pid")
    sleep "$((to - from))"; b=$(cpu_seconds "$pid"); pb=$(cpu_seconds_precise "$pid")
    awk -v a="$a" -v b="$b" -v pa="$pa" -v pb="$pb" -v s="$((to - from))" \
        'BEGIN { printf "%.2f %.3f\n", 100 * (b - a) / s, 100 * (pb - pa) / s }'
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

# --- idle: window open, no game ------------------------------------------------------------------
echo "== idle CPU, 3 s to 23 s after the start" >&2
start_timed "$scratch/bare-idle" env BURROWIX_BENCH_PROBE=idle:24 "$bin/bare_window"
read -r bare_idle_cpu bare_idle_precise < <(cpu_percent "$run_pid" 3 23)
wait "$timed_pid" || true
bare_rss=$(max_rss_mib "$scratch/bare-idle")
start_timed "$scratch/ours-idle" env BURROWIX_BENCH_PROBE=idle:24 "$bin/burrowix_probe"
read -r ours_idle_cpu ours_idle_precise < <(cpu_percent "$run_pid" 3 23)
wait "$timed_pid" || true
ours_idle_rss=$(max_rss_mib "$scratch/ours-idle")

# --- one whole game with music -------------------------------------------------------------------
echo "== one game of 60 s with music (Start a second after the first paint)" >&2
start_timed "$scratch/game" env BURROWIX_BENCH_PROBE=game "$bin/burrowix_probe"
read -r game_cpu game_precise < <(cpu_percent "$run_pid" 15 25)
wait "$timed_pid" || true
game_rss=$(max_rss_mib "$scratch/game")
game_length=$(awk '$1 == "game-length-s" { print $2 }' "$scratch/game")
game_clock=$(awk '$1 == "game-clock-s" { print $2 }' "$scratch/game")
announcement=$(awk '$1 == "announcement-ms" { print $2 }' "$scratch/game")
[ -n "$game_length" ] || { game_length=nan; echo "run.sh: the game never announced its end:" >&2; cat "$scratch/game.err" >&2; }
load_after=$(load1)

# --- the table -----------------------------------------------------------------------------------
# "yes" or "NO" for a condition on the value v; "?" when the figure is missing.
met() { awk -v v="$1" "BEGIN { if (v !~ /^-?[0-9.]+\$/) { print \"?\"; exit } v += 0; print (($2) ? \"yes\" : \"NO\") }"; }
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
row "start to first painted window (median of $runs)" "≤ 1.3 × bare" "$(ms "$ours_paint_ms") ($ratio ×)" "$(ms "$bare_paint_ms")" \
    "$(met "$ratio" "v <= 1.3")" "BURROWIX_BENCH_PROBE=first-paint BURROWIX_BENCH_T0=\$EPOCHREALTIME $bin/burrowix_probe  (and $bin/bare_window)"
row "… processor time until then (median)" "(diagnostic)" "$(paint_cpu "$scratch/paint-ours")" "$(paint_cpu "$scratch/paint-bare")" "" \
    "the same runs"
row "… the bare window with SDL2_mixer's libraries loaded too" "(diagnostic)" "—" "$(ms "$bare_mixer_paint_ms")" "" \
    "LD_PRELOAD=$mixer_library BURROWIX_BENCH_PROBE=first-paint BURROWIX_BENCH_T0=\$EPOCHREALTIME $bin/bare_window"
row "Form1 built and loaded (Form_Load with OpenMusic): first in the process / later ones" "(diagnostic)" \
    "$(ms "$(figure window-load-first 2)") / $(in_process window-load)" "—" "" "$bin/burrowix_bench --benchmark_filter=^WindowLoad/"
row "peak memory, one game with music (max RSS)" "≤ bare + 40 MiB" "$game_rss MiB (+$rss_over MiB; idle $ours_idle_rss MiB)" "$bare_rss MiB" \
    "$(met "$rss_over" "v <= 40")" "/usr/bin/time -v env BURROWIX_BENCH_PROBE=game $bin/burrowix_probe  (bare: BURROWIX_BENCH_PROBE=idle:24 $bin/bare_window)"
row "Timer1_Timer + repaint of the field" "< 0.5 ms median" "$(in_process timer1-step)" "—" \
    "$(met "$step" "v < 0.5")" "$bin/burrowix_bench --benchmark_filter=^Timer1Step/"
row "… with a repaint of the whole window" "(bound)" "$(in_process timer1-step-full-repaint)" "—" "" \
    "$bin/burrowix_bench --benchmark_filter=^Timer1StepFullRepaint"
row "Stop (ResetGame + RewindMusic + repaint)" "< 5 ms median" "$(in_process stop)" "—" \
    "$(met "$stop" "v < 5")" "$bin/burrowix_bench --benchmark_filter=^Stop/"
row "… of which the window's thread ran on a processor" "(diagnostic)" "$(in_process stop-cpu)" "—" "" \
    "$bin/burrowix_bench --benchmark_filter=^Stop/"
row "Start (PlayMusic + repaint)" "—" "$(in_process start)" "—" "" \
    "$bin/burrowix_bench --benchmark_filter=^Stop/"
row "press on a raised head → hit frame painted" "< 16 ms" "$(in_process press-to-hit-frame)" "—" \
    "$(met "$frame" "v < 16")" "$bin/burrowix_bench --benchmark_filter=^PressToHitFrame/"
row "press on a raised head → hit sound's first sample mixed" "< 16 ms" "$(in_process press-to-hit-sound)" "—" \
    "$(met "$sound" "v < 16")" "$bin/burrowix_bench --benchmark_filter=^PressToHitSound/"
row "CPU, window open, no game (3–23 s)" "< 0.5 % of a core" "$ours_idle_cpu % (schedstat $ours_idle_precise %)" "$bare_idle_cpu % (schedstat $bare_idle_precise %)" \
    "$(met "$ours_idle_cpu" "v < 0.5")" "BURROWIX_BENCH_PROBE=idle:24 $bin/burrowix_probe &  then utime+stime of /proc/\$!/stat at 3 s and 23 s"
row "CPU during a game with music (15–25 s)" "< 5 % of a core" "$game_cpu % (schedstat $game_precise %)" "—" \
    "$(met "$game_cpu" "v < 5")" "BURROWIX_BENCH_PROBE=game $bin/burrowix_probe &  then utime+stime of /proc/\$!/stat at 15 s and 25 s"
row "length of a game, Start → first announcement" "60.0 s ± 0.05 s" "$game_length s (60th tick at $game_clock s, box $announcement ms later)" "—" \
    "$(met "$game_length" "v >= 59.95 && v <= 60.05")" "BURROWIX_BENCH_PROBE=game $bin/burrowix_probe  (prints game-length-s, game-clock-s, announcement-ms)"
row "reference: SDL2_mixer loading the piece on every open" "—" "$(in_process naive-music-open)" "—" "" \
    "$bin/mixer_bench --benchmark_filter=^MusicLoadEachOpen"
row "reference: SDL2_mixer loading the hit sound on every hit" "—" "$(in_process naive-hit-load)" "—" "" \
    "$bin/mixer_bench --benchmark_filter=^HitSoundLoadEachHit"

if [ -n "$summary" ]; then
    {
        echo "first-paint-ms $ours_paint_ms $bare_paint_ms $bare_mixer_paint_ms"
        echo "first-paint-ratio $ratio"
        echo "first-paint-thread-cpu-ms $(column_median "$scratch/paint-ours" 2) $(column_median "$scratch/paint-bare" 2)"
        echo "first-paint-process-cpu-ms $(column_median "$scratch/paint-ours" 3) $(column_median "$scratch/paint-bare" 3)"
        echo "max-rss-mib $game_rss $bare_rss $ours_idle_rss"
        echo "idle-cpu-percent $ours_idle_cpu $bare_idle_cpu $ours_idle_precise $bare_idle_precise"
        echo "game-cpu-percent $game_cpu $game_precise"
        echo "game-length-s $game_length $game_clock $announcement"
        echo "load $load_before $load_after"
        cat "$figures"
    } >"$summary"
fi
