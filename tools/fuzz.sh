#!/usr/bin/env bash
# Builds the fuzz tree (clang, build-fuzz) and runs every fuzz target for
# SECONDS each (default 600), one after another, from its seeds and the
# corpus it has grown. Further arguments go to every libFuzzer run (-jobs=N
# -workers=N, say). Prints one line per target: executions, executions per
# second, corpus size and crashes (crash, leak, timeout and out-of-memory
# inputs, kept in build-fuzz/findings/TARGET).
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
case $seconds in '' | *[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS] [LIBFUZZER-ARGS]..." >&2; exit 2 ;; esac

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCDI_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --target fuzzers >/dev/null

# Each target's command as CTest has it: the binary, its options, its corpus
# folder and its seed folder.
ctest --test-dir build-fuzz -L fuzz --show-only=json-v1 | python3 -c '
import json, sys
for t in json.load(sys.stdin)["tests"]:
    print("\t".join([t["name"]] + [a for a in t["command"] if not a.startswith(("-max_total_time=", "-runs=", "-seed="))]))
' >build-fuzz/fuzz-targets.tsv

status=0
while IFS=$'\t' read -r name binary rest; do
  read -r -a options <<<"$rest"
  work="build-fuzz/findings/$name"
  mkdir -p "$work"
  log="$work/run.log"
  start=$(date +%s)
  # A crash ends the run with a non-zero status; it is counted below.
  (cd "$work" && "$binary" -max_total_time="$seconds" -artifact_prefix="$PWD/" "${options[@]}" "$@") \
    >"$log" 2>&1 || true
  elapsed=$(($(date +%s) - start))
  logs=("$log" "$work"/fuzz-*.log)
  runs=$(sed -n 's/^stat::number_of_executed_units: //p' "${logs[@]}" | awk '{s += $1} END {print s + 0}')
  corpus=0
  for o in "${options[@]}"; do
    if [ "${o#-}" = "$o" ]; then corpus=$(find "$o" -type f | wc -l); break; fi
  done
  crashes=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  printf '%-22s executions %10d  %8d/s  corpus %6d  crashes %d\n' "$name" "$runs" \
    $((runs / (elapsed > 0 ? elapsed : 1))) "$corpus" "$crashes"
  [ "$crashes" -eq 0 ] || status=1
done <build-fuzz/fuzz-targets.tsv
exit $status
