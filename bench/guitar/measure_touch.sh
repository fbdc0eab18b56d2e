#!/bin/sh
# Touch to sound on the desktop, on a machine without display or sound card: runs
# BM_DesktopTouchToSound under xvfb-run, its sound going to a private PulseAudio null sink
# (see bench/with_null_sink.sh).
#   bench/guitar/measure_touch.sh [build/release/bench/guitar/bench_desktop_touch] [benchmark flags]
set -eu
bench=${1:-build/release/bench/guitar/bench_desktop_touch}
[ $# -gt 0 ] && shift
command -v xvfb-run >/dev/null || { echo "measure_touch: needs xvfb-run" >&2; exit 2; }
exec "$(dirname "$0")/../with_null_sink.sh" xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" \
  --benchmark_filter=BM_DesktopTouchToSound --benchmark_counters_tabular=true "$@"
