#!/bin/sh
# Runs a command with its sound going to a private PulseAudio server whose only sink is a null
# sink: it takes sound at the pace of real time and drops it, so a machine without a sound card
# still gives a real desktop device (SDL's pulseaudio driver, the one a Linux desktop uses). The
# server stops with the command. Without pulseaudio (no test needs it; `scripts/setup --bench`
# installs it) or if the server does not start, the command runs on whatever device SDL finds,
# and says so.
#   bench/with_null_sink.sh COMMAND [ARGS...]
set -eu
if ! command -v pulseaudio >/dev/null; then
  echo "with_null_sink: no pulseaudio; SDL picks the audio device" >&2
  exec "$@"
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
  echo "with_null_sink: private PulseAudio server, null sink at 44100 Hz" >&2
  XDG_RUNTIME_DIR="$dir/run" SDL_AUDIODRIVER=pulseaudio "$@"
else
  echo "with_null_sink: the PulseAudio server did not start; SDL picks the audio device" >&2
  "$@"
fi
