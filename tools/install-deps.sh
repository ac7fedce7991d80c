#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libimgui-dev libstb-dev libgl1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  binutils-m68k-linux-gnu
  python3 zlib1g-dev xorriso netpbm ffmpeg
  xvfb xauth mesa-utils libgl1-mesa-dri x11-utils libxtst6
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-noto-color-emoji
  fonts-lato fonts-noto-core python3-fonttools
  unicode-data libharfbuzz-bin pngcheck python3-pil
  clang libclang-rt-14-dev zip unzip
  strace faketime x11-apps imagemagick xdotool
  curl openssl iproute2 util-linux
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "install-deps: run as root or install sudo" >&2; exit 1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
