#!/usr/bin/env bash
# The Debian package made from this build, unpacked into a scratch root (no installation, no root
# rights) and played there from outside the source tree: the menu entry, icons and metadata are in
# place and valid, the binary finds its resources relative to itself, a headless run ends with its
# stats line, and every scene plays from the package without a missing drawing or sound.
#   installed_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is missing: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# gzip rather than the release's xz: the same package, made in a third of the time.
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
    >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  fail "cpack could not make the package"
fi
debs=("$tmp"/out/rovanta_"$version"_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no rovanta_${version}_*.deb among: $(ls "$tmp/out")"
fields=$(dpkg-deb -f "$deb" Package Version Section Depends)
echo "$fields"
grep -qx "Section: games" <<<"$fields" || fail "section is not games"
grep -qx "Version: $version" <<<"$fields" || fail "version is not $version"
# The libraries come from dpkg-shlibdeps, the fonts are named by the package.
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbox2d2 libsqlite3-0 fonts-noto-core fonts-droid-fallback; do
  grep -q "$dep" <<<"$fields" || fail "Depends lacks $dep"
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"
exe=$(find "$root" -type f -name rovanta -perm -u+x -print -quit)
[ -n "$exe" ] || fail "no rovanta binary in the package"
share=$root/usr/share
id=io.github.rovanta.rovanta
for f in applications/$id.desktop metainfo/$id.metainfo.xml icons/hicolor/scalable/apps/$id.svg \
         man/man6/rovanta.6.gz doc/rovanta/copyright doc/rovanta/changelog.gz; do
  [ -s "$share/$f" ] || fail "the package lacks /usr/share/$f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$png" ] || fail "no ${size}px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
fi

out=$("$exe" --version)
[ "$out" = "rovanta $version" ] || fail "--version printed \"$out\""
# From the root folder, so nothing is found by the working directory.
cd /
"$exe" --headless --frames 600 --seed 1 --stats --data-dir "$tmp/data" >"$tmp/stats.txt" 2>"$tmp/log.txt" ||
  { cat "$tmp/log.txt"; fail "the installed game did not run"; }
cat "$tmp/stats.txt"
grep -q '^{"stats":.*"frames":600' "$tmp/stats.txt" || fail "no stats line for 600 frames"
grep -q "assets $root/usr/share/" "$tmp/log.txt" || { cat "$tmp/log.txt"; fail "resources not taken from the package"; }
if grep -E '\[(warning|error)\]' "$tmp/log.txt"; then fail "the installed game logged problems"; fi
# Every scene played a while by the autopilot, so each one's drawings and sounds come from the package.
for scene in DriveScene FerryScene GiftScene; do
  "$exe" --headless --scene "$scene" --autopilot --frames 1800 --seed 1 --stats --data-dir "$tmp/data-$scene" \
    >"$tmp/stats.txt" 2>"$tmp/log.txt" || { cat "$tmp/log.txt"; fail "$scene did not run from the package"; }
  grep -q '"frames":1800' "$tmp/stats.txt" || fail "no stats line for $scene"
  if grep -E '\[(warning|error)\]' "$tmp/log.txt"; then fail "$scene logged problems"; fi
done
echo "installed package: $(du -sk "$root" | cut -f1) KB unpacked, $(($(stat -c %s "$deb") / 1024)) KB package"
