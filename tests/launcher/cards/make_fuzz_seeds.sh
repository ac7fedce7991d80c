#!/usr/bin/env bash
# Writes the seeds of fuzz_cards: a card lmtool memcard-format made, and a
# short native save cut from it. Usage: make_fuzz_seeds.sh LMTOOL
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/fuzz_seeds"
mkdir -p "$out"
rm -f "$out/formatted.mcr"
"$1" memcard-format "$out/formatted.mcr" >/dev/null
head -c 8192 "$out/formatted.mcr" >"$out/short.srm"
