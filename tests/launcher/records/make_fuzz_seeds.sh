#!/usr/bin/env bash
# Writes the seeds of fuzz_launcher_ini: "config.ini" files lmtool settings
# saved for the Super Nintendo and Wii hosts, behind the host byte the
# target reads first (0 snes, 1 wii). Usage: make_fuzz_seeds.sh LMTOOL
set -euo pipefail
lmtool=$1
out="$(cd "$(dirname "$0")" && pwd)/fuzz_seeds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
"$lmtool" settings snes "$work/snes.ini" Graphics/Fullscreen=1 Graphics/OutputMethod=2 Sound/Volume=70 \
  Graphics/VSync=3 Graphics/Shader=crt.glsl Controller/SourceP1=2 BindingsP1/Key0=44 >/dev/null
"$lmtool" settings wii "$work/wii.ini" Graphics/ViewMode=1 Graphics/InternalResolution=2 HostShortcuts/Key0=58 \
  Rewind/Enabled=1 Rewind/Depth=100 General/RunAhead=2 Controller/GuidP2=030000005e0400008e02000014010000 >/dev/null
{ printf '\0'; cat "$work/snes.ini"; } >"$out/snes.seed"
{ printf '\1'; cat "$work/wii.ini"; } >"$out/wii.seed"
