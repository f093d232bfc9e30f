#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A sound server of our own for the tests: PulseAudio, or PipeWire with its PulseAudio service, in
# $XDG_RUNTIME_DIR, with one null sink "burrowix_test" that is the default, and its monitor recorded.
#
#   sound-server.sh pulseaudio|pipewire RECORDING WATCHED_PID
#
# Records the monitor into RECORDING (raw signed 16-bit little-endian stereo at 44.1 kHz), then
# prints "ready". Everything it started ends with it: when it gets SIGTERM, or once process
# WATCHED_PID has ended. Run it as the leader of a process group of its own, so that killing the
# group kills the server at once, as a crash would. The servers' own logs go to RECORDING.log.
set -u
kind=$1 recording=$2 watched=$3
log="$recording.log"
cleanup() {
    trap - TERM INT EXIT
    kill -KILL 0
}
trap cleanup TERM INT EXIT

# Waits up to 60 seconds for a command to succeed.
wait_for() {
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$watched" 2>/dev/null || exit 1
        sleep 0.1
    done
    echo "sound-server.sh: gave up waiting for: $*; the servers said:" >&2
    tail -n 30 "$log" >&2
    exit 1
}

: "${XDG_RUNTIME_DIR:?the sound server needs a runtime folder of its own}"
export HOME="$XDG_RUNTIME_DIR/home"
mkdir -p "$HOME"
unset PULSE_SERVER PULSE_LATENCY_MSEC

case $kind in
pulseaudio)
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        -L "module-native-protocol-unix auth-anonymous=1" \
        -L "module-null-sink sink_name=burrowix_test rate=44100" >>"$log" 2>&1 &
    wait_for pactl info
    ;;
pipewire)
    # WirePlumber wants a session bus; CI has none.
    rm -f "$XDG_RUNTIME_DIR/bus"
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" >>"$log" 2>&1 &
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    wait_for test -S "$XDG_RUNTIME_DIR/bus"
    # A server killed before this one leaves its sockets behind: waiting for the socket would then
    # end at once, and WirePlumber, started too early, give up, leaving no default sink.
    rm -rf "$XDG_RUNTIME_DIR"/pipewire-0 "$XDG_RUNTIME_DIR"/pipewire-0.lock \
        "$XDG_RUNTIME_DIR"/pipewire-0-manager "$XDG_RUNTIME_DIR"/pipewire-0-manager.lock "$XDG_RUNTIME_DIR/pulse"
    pipewire >>"$log" 2>&1 &
    wait_for test -S "$XDG_RUNTIME_DIR/pipewire-0"
    # WirePlumber keeps the default sink it was told in its state; a killed one may leave it half written.
    rm -rf "$HOME/.local/state/wireplumber"
    wireplumber >>"$log" 2>&1 &
    pipewire-pulse >>"$log" 2>&1 &
    wait_for pactl info
    pactl load-module module-null-sink sink_name=burrowix_test >>"$log" 2>&1
    ;;
*)
    echo "sound-server.sh: unknown server $kind" >&2
    exit 2
    ;;
esac

wait_for sh -c 'pactl list short sinks | grep -q burrowix_test'
wait_for pactl set-default-sink burrowix_test
wait_for sh -c 'pactl info | grep -q "Default Sink: burrowix_test"'
parec -d burrowix_test.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=10 >"$recording" 2>>"$log" &
wait_for test -s "$recording"
echo ready

while kill -0 "$watched" 2>/dev/null; do
    sleep 1
done
