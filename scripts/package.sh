#!/usr/bin/env bash
# Sets up, builds the release (link-time optimised, debug information split off, Debian's layout for
# games) and writes the Debian package to dist/:
#   dist/rovanta_<version>_<arch>.deb     the package (install: apt-get install ./dist/rovanta_*.deb)
#   dist/rovanta_<version>_<arch>.debug   the binary's debug information, for reading crash reports
#   dist/screenshots/*.png                the screenshots the package's metainfo points to
# The package is checked with lintian, desktop-file-validate and appstreamcli before it is kept.
# JOBS=N limits the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh lintian
jobs=${JOBS:-$(nproc)}
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
# Taken afresh from the build being packaged.
rm -rf build-release/packaging/screenshots
cmake --build --preset release -j "$jobs" --target screenshots >/dev/null

out=build-release/package
rm -rf "$out"
cpack --config build-release/CPackConfig.cmake -G DEB -B "$out"
deb=$(ls "$out"/rovanta_*.deb)
name=$(basename "$deb" .deb)

lintian --fail-on error --info "$deb"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
desktop-file-validate "$tmp"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tmp"/usr/share/metainfo/*.metainfo.xml

rm -rf dist/screenshots
mkdir -p dist/screenshots
cp "$deb" dist/
cp build-release/app/rovanta.debug "dist/$name.debug"
install -m 644 build-release/packaging/screenshots/*.png dist/screenshots/
echo "package: dist/$name.deb, $(($(stat -c %s "dist/$name.deb") / 1024)) KB;" \
     "installed: $(dpkg-deb -f "dist/$name.deb" Installed-Size) KB"
