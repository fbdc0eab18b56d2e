#!/bin/sh
# What a still or a quietly busy screen costs: the real app in a window under xvfb-run, its sound
# going to a private PulseAudio null sink (see bench/with_null_sink.sh). Prints the app's CPU time
# over the measured stretch as a share of one core (every thread of the process: the window loop,
# the sound card's callback and the GL driver's helpers), and the frames it drew per second when
# the build tells (--verbose prints them at the end of a run).
#   bench/guitar/measure_idle.sh [build/release/tavrin] [seconds, 20 by default] [what]
# what: idle (the guitar screen, nothing touched; the default), recording (a take runs),
# looping (the looper plays a saved loop), glow (the chord pad, strummed every 4 s so that its
# strings glow throughout). All but idle are driven by a replay on the real clock, which taps
# what a player would and touches nothing else.
set -eu
tavrin=$(realpath "${1:-build/release/tavrin}")
seconds=${2:-20}
what=${3:-idle}
here=$(dirname "$(realpath "$0")")
case "$what" in
  idle | recording | looping | glow) ;;
  *)
    echo "measure_idle: unknown stretch $what (idle, recording, looping, glow)" >&2
    exit 2
    ;;
esac

if [ "${MEASURE_IDLE_INNER:-}" = 1 ]; then
  verbose=
  "$tavrin" --help | grep -q -- --verbose && verbose=--verbose
  replay=
  [ -s "$MEASURE_IDLE_REPLAY" ] && replay="--replay $MEASURE_IDLE_REPLAY"
  # shellcheck disable=SC2086
  "$tavrin" --user-data-dir "$MEASURE_IDLE_DATA" $verbose $replay >"$MEASURE_IDLE_LOG" 2>&1 &
  pid=$!
  sleep 3  # the window is up, the first frames are drawn and the stretch has begun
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
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tck="$tck" -v what="$what" 'BEGIN {
    printf "%s cpu: %.2f %% of one core over %.1f s\n", what, 100 * (c1 - c0) / tck / (t1 - t0), t1 - t0 }'
  exit 0
fi

command -v xvfb-run >/dev/null || { echo "measure_idle: needs xvfb-run" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A player answers the two first-start notes once; the measured start opens the bare screen. The
# looper needs a loop saved first, the glow the acoustic type (its pad's guide shown once here).
{
  printf '0.2 tap msg_dialog/dialog/btn_ok\n0.4 tap latency_note/card/btn_dont_show\n'
  case "$what" in
    looping)
      printf '0.6 tap btn_record\n2.6 press 0 neck/3/2/TouchButton\n3.0 release 0\n'
      printf '3.4 tap btn_neck_setup\n3.9 tap rec_save_loop\n'
      ;;
    glow) printf '0.6 back\n0.9 tap akustik_mode\n' ;;
  esac
} >"$dir/prepare.replay"
SDL_AUDIODRIVER=dummy "$tavrin" --headless --replay "$dir/prepare.replay" \
  --user-data-dir "$dir/data" >/dev/null
end=$(awk -v s="$seconds" 'BEGIN { print s + 4 }')
case "$what" in
  idle) : >"$dir/window.replay" ;;
  recording) printf '0.5 tap btn_record\n%s quit\n' "$end" >"$dir/window.replay" ;;
  looping) printf '0.5 tap looper\n%s quit\n' "$end" >"$dir/window.replay" ;;
  glow)
    # A strum across the first chord every 4 s, from before the stretch to its end.
    awk -v end="$end" 'BEGIN {
      for (t = 1; t < end; t += 4) {
        printf "%.2f press 0 chords/chord_block_0/blocks/6\n", t
        for (i = 1; i <= 5; ++i) printf "%.2f move 0 %d 1086\n", t + 0.02 * i, 230 + 90 * i
        printf "%.2f release 0\n", t + 0.15
      }
      printf "%s quit\n", end }' >"$dir/window.replay"
    ;;
esac
MEASURE_IDLE_INNER=1 MEASURE_IDLE_DATA="$dir/data" MEASURE_IDLE_LOG="$dir/app.log" \
  MEASURE_IDLE_REPLAY="$dir/window.replay" \
  "$here/../with_null_sink.sh" xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$tavrin" "$seconds" \
  "$what"
grep -i "frames drawn" "$dir/app.log" || true
