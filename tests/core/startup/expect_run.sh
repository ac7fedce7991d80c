#!/usr/bin/env bash
# Runs the player with a private HOME and checks its exit code and output.
# usage: expect_run.sh <exit-code> <pattern-file-or-"-"> -- <command...>
# Each line of the pattern file is a fixed string that must appear in the
# combined output; a line starting with "!" must not appear.
set -u
want=$1; patterns=$2; shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
case "${EXPECT_CONFIG:-}" in
  scratch) export CDI_PLAYER_CONFIG_PATH="$scratch/player.cfg" ;;
  empty) export CDI_PLAYER_CONFIG_PATH= ;;  # present but empty: the default path
esac
out="$scratch/out.txt"
"$@" >"$out" 2>&1
got=$?
status=0
if [ "$got" != "$want" ]; then
  echo "exit code $got, expected $want"; status=1
fi
if [ "$patterns" != "-" ]; then
  while IFS= read -r p || [ -n "$p" ]; do
    [ -z "$p" ] && continue
    if [ "${p:0:1}" = "!" ]; then
      if grep -qF -- "${p:1}" "$out"; then echo "unexpected: ${p:1}"; status=1; fi
    elif ! grep -qF -- "$p" "$out"; then
      echo "missing: $p"; status=1
    fi
  done <"$patterns"
fi
if [ -n "${EXPECT_NO_FILES:-}" ]; then
  found=$(find "$scratch" -name "$EXPECT_NO_FILES" | head -1)
  if [ -n "$found" ]; then echo "created $found"; status=1; fi
fi
if [ $status -ne 0 ]; then echo "--- output ---"; cat "$out"; fi
exit $status
