#!/usr/bin/env bash
# The player built from a random image runs until the interpreter meets an
# instruction it cannot carry out, reports it and exits 2.
# random_player.sh PLAYER ROM CUE
set -u
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(HOME=$home XDG_CONFIG_HOME=$home timeout 60 "$1" "$2" --disc "$3" --headless --exit-on-stop 2>&1)
rc=$?
if [ $rc -ne 2 ] || ! grep -q 'interp halt(' <<<"$out" || ! grep -q '^\[fault\] ' <<<"$out"; then
  echo "exit $rc, expected 2 with the interpreter's halt message:"
  echo "$out"
  exit 1
fi
