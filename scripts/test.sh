#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Includes point one way (app -> game -> engine -> libraries); the self-test makes sure the check bites.
python3 scripts/check_layers.py
python3 scripts/check_layers.py --self-test
# Every C++ source is laid out as .clang-format says (bash scripts/check_format.sh --fix mends it).
bash scripts/check_format.sh
jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
# A whole headless run of the game, as a player's machine would start it.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
./build/app/rovanta --headless --frames 600 --seed 1 --stats --data-dir "$tmp/data" | tee "$tmp/stats.txt"
grep -q '"frames":600' "$tmp/stats.txt"
# A short run of every fuzz target (a few seconds each) over its seeds and every input kept.
if [ "${ROVANTA_SKIP_FUZZ:-0}" != "1" ]; then
  bash scripts/fuzz.sh 4
fi
if [ "${ROVANTA_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j "$jobs"
  ctest --preset sanitize -j "$jobs"
fi
# The browser version, played in a headless chromium as a phone, where a browser and Debian's
# emscripten are installed (ROVANTA_WEB_TEST=0 skips it). Its libraries are built once into
# build-web (about 8 minutes the first time); later runs rebuild only the page.
if [ "${ROVANTA_WEB_TEST:-1}" != "0" ] && command -v emcc >/dev/null &&
  { command -v chromium >/dev/null || command -v chromium-browser >/dev/null; }; then
  for stage in fetch deps fonts game test; do bash scripts/web.sh "$stage"; done
fi
