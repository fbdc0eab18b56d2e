#!/bin/sh
# The desktop device's figures on a machine without a sound card: BM_DesktopDevice through a
# private PulseAudio null sink (see bench/with_null_sink.sh).
#   bench/audio/measure_device.sh [build/release/bench/audio/bench_audio]
set -eu
bench=${1:-build/release/bench/audio/bench_audio}
exec "$(dirname "$0")/../with_null_sink.sh" "$bench" --benchmark_filter=BM_DesktopDevice
