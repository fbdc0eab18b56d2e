#!/bin/sh
# The desktop device's figures on a machine without a sound card: starts a private PulseAudio
# server whose only sink is a null sink (it takes sound at the pace of real time and drops it),
# runs BM_DesktopDevice through SDL's pulseaudio driver, the one a Linux desktop uses, and stops
# that server again. Needs the Debian package pulseaudio, which scripts/setup does not install:
# the benchmark itself runs on whatever device SDL finds.
#   bench/audio/measure_device.sh [build/release/bench/audio/bench_audio]
set -eu
bench=${1:-build/release/bench/audio/bench_audio}
command -v pulseaudio >/dev/null || { echo "measure_device: needs pulseaudio" >&2; exit 2; }
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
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
XDG_RUNTIME_DIR="$dir/run" SDL_AUDIODRIVER=pulseaudio "$bench" --benchmark_filter=BM_DesktopDevice
