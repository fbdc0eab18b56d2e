#!/bin/sh
# The app's start in a real window against a bare SDL2 window, on a machine without display or
# sound card: runs BM_FirstFrameInAWindow under xvfb-run, the sound going to a private PulseAudio
# null sink (see bench/with_null_sink.sh).
#   bench/startup/measure_window_start.sh [build/release/bench/startup/bench_startup] [benchmark flags]
set -eu
bench=${1:-build/release/bench/startup/bench_startup}
[ $# -gt 0 ] && shift
command -v xvfb-run >/dev/null || { echo "measure_window_start: needs xvfb-run" >&2; exit 2; }
exec "$(dirname "$0")/../with_null_sink.sh" xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" \
  --benchmark_filter=BM_FirstFrameInAWindow/starts:10/ "$@"
