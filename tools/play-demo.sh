#!/usr/bin/env bash
# Installs the dependencies, builds the player for the bundled demo and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
if [ -x build/orvane-pellin ]; then
  exec build/orvane-pellin build/cdi_player.rom --disc build/demo/demo.cue --headless --exit-on-stop "$@"
fi
echo "The demo player is not built yet; the build above made the runtime libraries and tests."
