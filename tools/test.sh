#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test: once in
# an optimised build, once with AddressSanitizer and UndefinedBehaviorSanitizer;
# then the tests of threaded code (label tsan) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs" -LE bench

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCDI_SANITIZE=ON
cmake --build build-sanitize --parallel "$jobs"
ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" -LE bench

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCDI_TSAN=ON
cmake --build build-tsan --parallel "$jobs"
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" -L tsan

# The fuzz targets, built with clang, each from its seeds and a fixed seed
# for at most 6,000 inputs or a minute.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCDI_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz --parallel "$jobs" --target fuzzers
ctest --test-dir build-fuzz --output-on-failure --parallel "$jobs" -L fuzz
