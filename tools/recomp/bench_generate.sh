#!/usr/bin/env bash
# Prints the generator's figures on a 512 KiB ROM dense with code (the
# synthetic test ROM): generation time without a symbol list, the size of
# the generated sources, and the time to compile them on all cores.
#   bash tools/recomp/bench_generate.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target recomp_synthetic_rom cdi_recomp >/dev/null
rom="$build/tests/core/recomp/recomp_synthetic.rom"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
"$build/tools/recomp/cdi_recomp" --rom "$rom" --out "$out" --name synthetic --parts 16
end=$(date +%s.%N)
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
printf 'generate: %s s, %d bytes of source in %d files\n' "$(secs "$start" "$end")" \
  "$(cat "$out"/*.cpp | wc -c)" "$(ls "$out"/*.cpp | wc -l)"
# The build's own generation and compile of the same ROM (with its symbols),
# without the compiler cache.
ninja -C "$build" -t clean recomp_synthetic_guest >/dev/null
start=$(date +%s.%N)
CCACHE_DISABLE=1 cmake --build "$build" --target recomp_synthetic_guest --parallel "$(nproc)" >/dev/null
end=$(date +%s.%N)
printf 'compile: %s s on %d cores\n' "$(secs "$start" "$end")" "$(nproc)"
