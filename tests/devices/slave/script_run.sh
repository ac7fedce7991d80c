#!/usr/bin/env bash
# Runs the demo with an input script, headless, with a private HOME and no
# CDI_PLAYER_CONFIG_PATH, and checks the outcome.
# usage: script_run.sh <exit-code> <expect> <script|-> -- <player command...>
#   expect "malformed": the malformed-script message quoting the script;
#   expect "stop": the STOP line;
#   expect "SSP,PC": the restart line exactly once with those vectors, then
#   the STOP line.
# A script "@N" stands for N entries "0:0,1:1,...,N-1:(N-1)%64".
set -u
want=$1; expect=$2; script=$3; shift 4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset CDI_PLAYER_CONFIG_PATH
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
if [ "${script:0:1}" = "@" ]; then
  n=${script:1}; script=""
  for ((i = 0; i < n; i++)); do script+="${script:+,}$i:$((i % 64))"; done
fi
args=("$@")
[ "$script" != "-" ] && args+=(--input-script "$script")
out="$scratch/out.txt"
"${args[@]}" >"$out" 2>&1
got=$?
status=0
fail() { echo "$*"; status=1; }
[ "$got" = "$want" ] || fail "exit code $got, expected $want"
stop_line="[cdi] CPU halted (STOP) after"
case "$expect" in
  malformed)
    grep -qF -- "[cdi] malformed --input-script '$script'" "$out" || fail "missing the malformed-script message"
    grep -qF -- "$stop_line" "$out" && fail "the guest ran" ;;
  stop)
    grep -qF -- "$stop_line" "$out" || fail "missing the STOP line" ;;
  *)
    ssp=${expect%,*}; pc=${expect#*,}
    lines=$(grep -c "main CPU RESET landed" "$out")
    [ "$lines" = 1 ] || fail "$lines restart lines, expected 1"
    grep -qF -- "[cdi] main CPU RESET landed; mapped vectors SSP=\$$ssp PC=\$$pc" "$out" ||
      fail "missing the restart line with SSP=\$$ssp PC=\$$pc"
    landed=$(grep -n "main CPU RESET landed" "$out" | head -1 | cut -d: -f1)
    stopped=$(grep -nF -- "$stop_line" "$out" | head -1 | cut -d: -f1)
    [ -n "$stopped" ] && [ -n "$landed" ] && [ "$stopped" -gt "$landed" ] || fail "no STOP line after the restart" ;;
esac
found=$(find "$scratch" -name player.cfg | head -1)
[ -z "$found" ] || fail "created $found"
if [ $status -ne 0 ]; then echo "--- output ---"; cat "$out"; fi
exit $status
