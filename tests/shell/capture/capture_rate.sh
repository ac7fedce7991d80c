#!/usr/bin/env bash
# Prints the capture rate of the demo in fields per second of wall time:
# WAV only over 1,000 fields, and PPM only over 300 fields.
# usage: capture_rate.sh <player> <rom> <cue>
set -eu
player=$1; rom=$2; cue=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch"
unset CDI_PLAYER_CONFIG_PATH
rate() {  # <fields> <capture options...>
  local fields=$1; shift
  local start end
  start=$(date +%s.%N)
  "$player" "$rom" --disc "$cue" "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  python3 -c "import sys; f, s = int(sys.argv[1]), float(sys.argv[2]); print('%d fields in %.2f s: %.0f fields/s (%.1fx real time at 50 fields/s)' % (f, s, f / s, f / s / 50))" "$fields" "$(python3 -c "print($end - $start)")"
}
echo -n "capture-wav, capture-to 999: "; rate 1000 --capture-wav "$scratch/a.wav" --capture-to 999
echo -n "capture-out, capture-to 299: "; rate 300 --capture-out "$scratch/c" --capture-to 299
