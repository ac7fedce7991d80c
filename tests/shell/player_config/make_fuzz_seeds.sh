#!/usr/bin/env bash
# Writes the seeds of fuzz_player_config and fuzz_nvram: the "player.cfg"
# and "nvram.bin" a headless run of the demo leaves, and the same
# preferences with every switch turned and the paths set.
# Usage: make_fuzz_seeds.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
CDI_PACE_SPEED=32 CDI_PLAYER_CONFIG_PATH="$work/player.cfg" \
  "$build/orvane-pellin" "$build/cdi_player.rom" --disc "$build/demo/demo.cue" --headless --exit-on-stop \
  >/dev/null 2>&1
mkdir -p "$here/fuzz_seeds" "$here/../../devices/nvram/fuzz_seeds"
cp "$work/player.cfg" "$here/fuzz_seeds/written.cfg"
sed -e 's/= true$/= on/; s/= false$/= true/; s/= on$/= false/; s/^fullscreen = 0/fullscreen = 1/' \
  -e 's|^bios = .*|bios = /home/user/cdi/bios.rom|; s|^disc = .*|disc = /home/user/cdi/disc.cue|' \
  "$work/player.cfg" >"$here/fuzz_seeds/turned.cfg"
cp "$work/nvram.bin" "$here/../../devices/nvram/fuzz_seeds/saved.bin"
