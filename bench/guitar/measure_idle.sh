#!/bin/sh
# What a still guitar screen costs: the real app in a window under xvfb-run, its sound going to
# a private PulseAudio null sink (see bench/with_null_sink.sh), nothing touched. Prints the
# app's CPU time over the measured stretch as a share of one core (every thread of the process:
# the window loop, the sound card's callback and the GL driver's helpers), and the frames it
# drew per second when the build tells (--verbose prints them at the end of a run).
#   bench/guitar/measure_idle.sh [build/release/tavrin] [seconds, 20 by default]
set -eu
tavrin=$(realpath "${1:-build/release/tavrin}")
seconds=${2:-20}
here=$(dirname "$(realpath "$0")")

if [ "${MEASURE_IDLE_INNER:-}" = 1 ]; then
  verbose=
  "$tavrin" --help | grep -q -- --verbose && verbose=--verbose
  "$tavrin" --user-data-dir "$MEASURE_IDLE_DATA" $verbose >"$MEASURE_IDLE_LOG" 2>&1 &
  pid=$!
  sleep 3  # the window is up and the first frames are drawn
  tck=$(getconf CLK_TCK)
  cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  t0=$(date +%s.%N)
  c0=$(cpu)
  sleep "$seconds"
  c1=$(cpu)
  t1=$(date +%s.%N)
  kill -TERM "$pid"
  for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.3; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tck="$tck" 'BEGIN {
    printf "idle cpu: %.2f %% of one core over %.1f s\n", 100 * (c1 - c0) / tck / (t1 - t0), t1 - t0 }'
  exit 0
fi

command -v xvfb-run >/dev/null || { echo "measure_idle: needs xvfb-run" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A player answers the two first-start notes once; the measured start opens the bare screen.
printf '0.2 tap msg_dialog/dialog/btn_ok\n0.4 tap latency_note/card/btn_ok\n' >"$dir/notes.replay"
SDL_AUDIODRIVER=dummy "$tavrin" --headless --replay "$dir/notes.replay" \
  --user-data-dir "$dir/data" >/dev/null
MEASURE_IDLE_INNER=1 MEASURE_IDLE_DATA="$dir/data" MEASURE_IDLE_LOG="$dir/app.log" \
  "$here/../with_null_sink.sh" xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$tavrin" "$seconds"
grep -i "frames drawn" "$dir/app.log" || true
