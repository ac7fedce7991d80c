#!/usr/bin/env bash
# Installs the dependencies, builds the player for the bundled demo and plays
# it in its window (headless to its STOP when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
if [ -x build/orvane-pellin ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "play-demo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing headless to the demo's STOP"
    exec build/orvane-pellin build/cdi_player.rom --disc build/demo/demo.cue --headless --exit-on-stop "$@"
  fi
  # The window plays until it is closed (or Escape).
  exec build/orvane-pellin build/cdi_player.rom --disc build/demo/demo.cue "$@"
fi
echo "The demo player is not built yet; the build above made the runtime libraries and tests."
