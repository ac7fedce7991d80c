#!/usr/bin/env bash
# compare_trace.sh TOOL EXPECTED OUT FIELDS HASHED -- <player arguments>
# Writes the trace with a private HOME and compares it with the expected one.
set -u
tool=$1 expected=$2 out=$3
shift 3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home "$tool" "$out" "$@" >"$home/log" 2>&1 || { cat "$home/log"; exit 1; }
if ! cmp -s "$expected" "$out"; then
  echo "timing trace differs from $expected:"
  diff "$expected" "$out" | head -20
  exit 1
fi
