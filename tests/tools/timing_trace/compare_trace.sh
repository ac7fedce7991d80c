#!/usr/bin/env bash
# compare_trace.sh TOOL EXPECTED OUT FIELDS HASHED -- <player arguments>
# Writes the trace (OUT.txt) with a private HOME and compares it with the
# expected one; EXPECTED "-" writes it twice (OUT.txt, OUT.again.txt) and
# compares the two.
set -u
tool=$1 expected=$2 out=$3
shift 3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home "$tool" "$out.txt" "$@" >"$home/log" 2>&1 || { cat "$home/log"; exit 1; }
if [ "$expected" = - ]; then
  expected=$out.again.txt
  HOME=$home XDG_CONFIG_HOME=$home "$tool" "$expected" "$@" >"$home/log" 2>&1 || { cat "$home/log"; exit 1; }
fi
if ! cmp -s "$expected" "$out.txt"; then
  echo "timing trace differs from $expected:"
  diff "$expected" "$out.txt" | head -20
  exit 1
fi
