#!/usr/bin/env bash
# Remakes the key-file fuzz seeds with lmtool: make_fuzz_seeds.sh LMTOOL
# (the finding-* inputs beside them stay).
set -euo pipefail
lmtool=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
guid=030000005e0400008e02000014010000
"$lmtool" binds generic keybinds.ini set 1 0 26 set 2 3 80 save >/dev/null
"$lmtool" binds n64 input.cfg set 0 0 0 1 30 set 1 2 1 3 1 >/dev/null
"$lmtool" binds nes nes.ini set 0 0 40 zapper 0 1 camera 2 60 >/dev/null
"$lmtool" binds genesis settings.ini key 0 0 50 pad 1 2 2 1 -1 >/dev/null
"$lmtool" binds gb prefs.ini set 0 0 60 set 3 1 61 >/dev/null
"$lmtool" binds pads psx input.ini init set $guid 0 1 3 0 remember $guid Pad 9000 profile $guid Mine 1 8000 >/dev/null
"$lmtool" binds pads gba gba.ini init set $guid 1 2 4 1 >/dev/null
"$lmtool" binds psx-keys psxkeys.ini set 0 0 0 30 set 1 3 1 517 save save-profile 0 psx-profile.ini >/dev/null
"$lmtool" binds kbp save kbp Mine psx 2 4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19 >/dev/null
s=$here/fuzz_seeds
mkdir -p "$s"/{keybinds,keyboard_profiles,console_binds,pad_binds,psx_binds}
cp keybinds.ini "$s/keybinds/"
cp kbp/Mine.ini "$s/keyboard_profiles/generic.ini"
cp psx-profile.ini "$s/keyboard_profiles/"
cp input.cfg nes.ini settings.ini prefs.ini "$s/console_binds/"
cp input.ini "$s/pad_binds/psx.ini"
cp gba.ini "$s/pad_binds/"
cp psxkeys.ini "$s/psx_binds/"
