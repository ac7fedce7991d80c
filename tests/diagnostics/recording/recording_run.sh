#!/usr/bin/env bash
# Runs the player on the demo title as a new user would and checks the input
# recording it leaves.
# usage: recording_run.sh <case> <player> <rom> <cue> <disc-bin>
#   record    preferences in a fresh folder: a complete log and its sidecars
#   no_prefs  no CDI_PLAYER_CONFIG_PATH: no log anywhere
#   blocked   a folder named like the log: two messages, the title runs on
set -u
case_name=$1 player=$2 rom=$3 cue=$4 bin=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
T="$scratch/T"
mkdir -p "$T"
log="$T/diagnostics-input.log"
case "$case_name" in
  record|blocked) export CDI_PLAYER_CONFIG_PATH="$T/player.cfg" ;;
  no_prefs) unset CDI_PLAYER_CONFIG_PATH ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
[ "$case_name" = blocked ] && mkdir "$log"

out="$scratch/out.txt"
"$player" "$rom" --disc "$cue" --headless --exit-on-stop >"$out" 2>&1
rc=$?
fail() { echo "FAIL: $*"; echo "--- output ---"; cat "$out"; exit 1; }
[ $rc -eq 0 ] || fail "exit code $rc"

case "$case_name" in
  no_prefs)
    found=$(find "$scratch" -name 'diagnostics-input.log*' | head -1)
    [ -z "$found" ] || fail "created $found"
    grep -qF "[recording]" "$out" && fail "unexpected recording message"
    ;;
  blocked)
    first=$(grep -nF "[recording] input segment stopped: replay file write failed" "$out" | head -1 | cut -d: -f1)
    second=$(grep -nxF "[recording] replay file write failed" "$out" | head -1 | cut -d: -f1)
    [ -n "$first" ] && [ -n "$second" ] && [ "$first" -lt "$second" ] || fail "messages missing or out of order"
    [ "$(grep -cF '[recording]' "$out")" -eq 2 ] || fail "other recording messages"
    [ -d "$log" ] || fail "the folder was replaced"
    ;;
  record)
    grep -qF "[recording]" "$out" && fail "unexpected recording message"
    python3 - "$T" "$bin" <<'PY' || fail "log check"
import hashlib, os, re, struct, sys
folder, disc = sys.argv[1], sys.argv[2]
log = os.path.join(folder, "diagnostics-input.log")
data = open(log, "rb").read()
assert data.endswith(b"\n"), "log ends inside a line"
lines = data.decode().split("\n")[:-1]
assert lines[0] == "CDI INPUT 1", lines[0]
item = lambda b: struct.pack("<Q", len(b)) + b
plan = hashlib.sha256(b"cdi.builtin-hook/1\ncdi.diagnostics.input-recording\nenabled=1\n").digest()
image = hashlib.sha256(open(disc, "rb").read()).hexdigest().encode()
identity = hashlib.sha256(plan + item(b"cdi.orvane-pellin") + item(image) +
                          item(b"cdi.diagnostics.input-recording")).hexdigest()
assert lines[1] == "P " + identity, (lines[1], identity)
fields = lines[2:]
assert len(fields) >= 3, "too few fields"
for n, line in enumerate(fields, 1):
    m = re.fullmatch(r"I (\d+) (\d+) (-?\d+) (-?\d+)", line)
    assert m and int(m.group(1)) == n, (n, line)
    assert int(m.group(2)) < 64
cfg = open(os.path.join(folder, "player.cfg"), "rb").read()
assert open(log + ".config.ini", "rb").read() == cfg, ".config.ini differs"
assert open(log + ".mods.txt", "rb").read() == b"native SCC68070; original image read-only\n"
assert os.path.getsize(log + ".state") == 0
assert not os.path.exists(log + ".mods.toml")
PY
    ;;
esac
exit 0
