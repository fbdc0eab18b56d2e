#!/bin/sh
# Touch to sound on the desktop, on a machine without display or sound card: runs
# BM_DesktopTouchToSound under xvfb-run, with its sound going to a private PulseAudio server whose
# only sink is a null sink (it takes sound at the pace of real time and drops it), through SDL's
# pulseaudio driver, the one a Linux desktop uses. Without pulseaudio (the Debian package, which
# scripts/setup does not install) the benchmark takes whatever device SDL finds and says so.
#   bench/guitar/measure_touch.sh [build/release/bench/guitar/bench_desktop_touch] [benchmark flags]
set -eu
bench=${1:-build/release/bench/guitar/bench_desktop_touch}
[ $# -gt 0 ] && shift
command -v xvfb-run >/dev/null || { echo "measure_touch: needs xvfb-run" >&2; exit 2; }
run() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" --benchmark_filter=BM_DesktopTouchToSound \
    --benchmark_counters_tabular=true "$@"
}
if ! command -v pulseaudio >/dev/null; then
  echo "measure_touch: no pulseaudio; SDL picks the audio device (see the label)" >&2
  run "$@"
  exit
fi
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/run"
cat >"$dir/default.pa" <<'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=measure rate=44100
set-default-sink measure
PA
XDG_RUNTIME_DIR="$dir/run" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
  -F "$dir/default.pa" --log-target=file:"$dir/pulse.log" &
pid=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ -S "$dir/run/pulse/native" ] && break
  sleep 0.5
done
if [ -S "$dir/run/pulse/native" ]; then
  echo "measure_touch: private PulseAudio server, null sink at 44100 Hz" >&2
  export XDG_RUNTIME_DIR="$dir/run" SDL_AUDIODRIVER=pulseaudio
  run "$@"
else
  echo "measure_touch: the PulseAudio server did not start; SDL picks the audio device" >&2
  run "$@"
fi
