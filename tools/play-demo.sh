#!/usr/bin/env bash
# Installs the dependencies, builds the player for the bundled demo and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
if [ -x build/demo/orvane-pellin ]; then
  exec build/demo/orvane-pellin build/demo/demo.rom --disc build/demo/demo.cue "$@"
fi
echo "The demo player is not built yet; the build above made the runtime libraries and tests."
