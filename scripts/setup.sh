#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and play the game, and any further
# packages named on the command line (scripts/package.sh asks for lintian this way).
set -euo pipefail
packages=(
  build-essential cmake pkg-config git python3 clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libbox2d-dev libfribidi-dev libsqlite3-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  vorbis-tools libvorbis-dev optipng
  fonts-noto-core fonts-droid-fallback python3-fonttools
  xvfb xauth xdotool imagemagick sox libxdamage-dev
  desktop-file-utils appstream
  clang libclang-rt-14-dev
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
