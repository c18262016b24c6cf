#!/usr/bin/env bash
# Builds the browser version of the game with Debian's emscripten, its libraries from Debian's own
# source packages, and serves it on this machine.
#
#   bash scripts/web.sh [setup|fetch|deps [package...]|check|fonts|game|test|serve|all]   (default: all)
#
# setup  installs emscripten, the tools to unpack source packages and what the desktop build needs
#        (scripts/setup.sh), through sudo when not root
# fetch  downloads and unpacks the libraries' Debian source packages into build-web/deps/src,
#        through a private apt configuration in build-web/deps/apt (the system's sources are untouched)
# deps   builds each library (or only the named source packages) as a static library into
#        build-web/deps/prefix
# check  links a small program against all of them and runs it under Node
# fonts  cuts the desktop's fonts down to the game's letters into build-web/fonts, for the page
# game   makes the asset folder and icons with a desktop build (build-web/host: the asset tools run on
#        this machine), builds the page with the web preset into build-web/page and prints its sizes
# test   plays the built page in Debian's chromium, headless, as a phone (scripts/web/browser_test.mjs,
#        its DevTools client installed from npm into build-web/node); screenshots in
#        $ROVANTA_WEB_SHOTS (default build-web/shots)
# serve  serves build-web/page on http://127.0.0.1:$ROVANTA_WEB_PORT/ (default 8080) until Ctrl-C
# all    every stage in this order but test
#
# Emscripten's own "ports" download sources at build time and cannot be used, so every library is
# built here. Each library is built once; delete its stamp in build-web/deps/stamps to rebuild it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="${ROVANTA_WEB_DIR:-$root/build-web}"
deps="$web/deps"
src="$deps/src"
prefix="$deps/prefix"
stamps="$deps/stamps"
jobs="${ROVANTA_WEB_JOBS:-4}"
# Debian's emscripten runs its optimizer on Node with Debian's acorn.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

log() { echo "web: $*" >&2; }

# Debian source package names, in build order (later ones link against earlier ones).
# libogg and libvorbis: the engine streams its music through libvorbisfile.
packages=(libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-image libsdl2-mixer box2d fribidi sqlite3 libogg libvorbis)

setup() {
  # The asset folder is made by a desktop build, with the desktop's libraries and tools.
  bash "$root/scripts/setup.sh"
  # tcl: SQLite's build generates its sources with tclsh on the build machine.
  # python3-fonttools: the page's fonts are cut down to the game's letters (scripts/web/pack_fonts.py).
  local need=(emscripten dpkg-dev xz-utils cmake make python3 gcc tcl autotools-dev python3-fonttools)
  local missing=()
  for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then return 0; fi
  log "installing ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get with a configuration that reads only our own deb-src entry and keeps its lists and cache
# under the build directory.
apt_private() {
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$deps/apt/sources.list.d" \
    -o Dir::State::Lists="$deps/apt/lists" -o Dir::Cache="$deps/apt/cache" \
    -o Debug::NoLocking=1 "$@"
}

fetch() {
  mkdir -p "$deps/apt/sources.list.d" "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$src"
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  cat >"$deps/apt/sources.list.d/debian-src.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  if [ ! -e "$stamps/apt-update" ]; then
    log "reading the source package index"
    apt_private update -qq
    mkdir -p "$stamps" && touch "$stamps/apt-update"
  fi
  for p in "${packages[@]}"; do
    if [ -n "$(srcdir "$p")" ]; then continue; fi
    log "fetching source package $p"
    (cd "$src" && apt_private source -qq "$p")
  done
}

# The unpacked source folder of a Debian source package (empty when not fetched yet).
srcdir() {
  find "$src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1
}

cmake_lib() {
  local pkg="$1"; shift
  local dir
  dir="$(srcdir "$pkg")"
  if [ -z "$dir" ]; then log "source of $pkg is missing: run 'bash scripts/web.sh fetch'"; return 1; fi
  local bdir="$deps/build/$pkg"
  log "building $pkg from $(basename "$dir")"
  emcmake cmake -S "$dir" -B "$bdir" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >"$deps/logs/$pkg.configure.log" 2>&1 ||
    { log "$pkg failed to configure, see $deps/logs/$pkg.configure.log"; tail -n 20 "$deps/logs/$pkg.configure.log" >&2; return 1; }
  cmake --build "$bdir" -j "$jobs" >"$deps/logs/$pkg.build.log" 2>&1 &&
    cmake --install "$bdir" >>"$deps/logs/$pkg.build.log" 2>&1 ||
    { log "$pkg failed to build, see $deps/logs/$pkg.build.log"; tail -n 20 "$deps/logs/$pkg.build.log" >&2; return 1; }
}

build_one() {
  local pkg="$1"
  if [ -e "$stamps/$pkg" ]; then return 0; fi
  local start=$SECONDS
  case "$pkg" in
    libsdl2)
      cmake_lib "$pkg" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    freetype)
      # Only what the text layer needs: no optional compressors or PNG glyphs.
      cmake_lib "$pkg" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    harfbuzz)
      cmake_lib "$pkg" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF \
        -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GOBJECT=OFF ;;
    libsdl2-ttf)
      cmake_lib "$pkg" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF ;;
    libsdl2-image)
      # PNG through the library's built-in decoder; nothing else is loaded by the game.
      cmake_lib "$pkg" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
        -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON &&
        # Its installed package file asks for libpng even when PNG goes through the built-in decoder,
        # as here (the library links no libpng); drop that request.
        sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)/if(FALSE)/' \
          "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake" ;;
    libsdl2-mixer)
      # WAV, and Ogg Vorbis through the library's built-in decoder.
      cmake_lib "$pkg" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF ;;
    box2d)
      cmake_lib "$pkg" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    libogg)
      # Its type-size checks read the sizes out of a compiled program, which fails for WebAssembly
      # output (every size comes back as 9): the sizes of wasm32 are given instead.
      local sizes=() t
      for t in INT16:2 UINT16:2 U_INT16:2 SHORT:2 INT32:4 UINT32:4 U_INT32:4 INT:4 LONG:4 INT64:8 LONG_LONG:8; do
        sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
      done
      cmake_lib "$pkg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}" ;;
    libvorbis)
      cmake_lib "$pkg" -DBUILD_TESTING=OFF ;;
    fribidi) build_fribidi ;;
    sqlite3) build_sqlite ;;
  esac || return 1
  mkdir -p "$stamps" && touch "$stamps/$pkg"
  log "$pkg done in $((SECONDS - start)) s"
}

build_fribidi() {
  local dir
  dir="$(srcdir fribidi)"
  local bdir="$deps/build/fribidi"
  mkdir -p "$bdir"
  log "building fribidi from $(basename "$dir")"
  # Its config.sub predates the emscripten target: refresh it the way Debian's own build does.
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$dir/"
  (cd "$bdir" && emconfigure "$dir/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --disable-docs CC_FOR_BUILD=cc >"$deps/logs/fribidi.configure.log" 2>&1 &&
    emmake make -C lib -j "$jobs" >"$deps/logs/fribidi.build.log" 2>&1 &&
    emmake make -C lib install >>"$deps/logs/fribidi.build.log" 2>&1 &&
    emmake make install-pkgconfigDATA >>"$deps/logs/fribidi.build.log" 2>&1) ||
    { log "fribidi failed, see $deps/logs/fribidi.*.log"; return 1; }
}

# SQLite's build runs tools it compiles itself, which a cross build gets wrong; so the single-file
# source is generated on the build machine and compiled with emcc on its own.
build_sqlite() {
  local dir
  dir="$(srcdir sqlite3)"
  local hdir="$deps/build/sqlite3-host"
  mkdir -p "$hdir" "$prefix/lib" "$prefix/include"
  log "building sqlite3 from $(basename "$dir")"
  (cd "$hdir" && "$dir/configure" --disable-tcl >"$deps/logs/sqlite3.configure.log" 2>&1 &&
    make sqlite3.c >"$deps/logs/sqlite3.build.log" 2>&1 &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION=1 \
      -DSQLITE_ENABLE_MATH_FUNCTIONS -c sqlite3.c -o sqlite3.o >>"$deps/logs/sqlite3.build.log" 2>&1 &&
    rm -f libsqlite3.a && emar rcs libsqlite3.a sqlite3.o &&
    cp libsqlite3.a "$prefix/lib/" && cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
    { log "sqlite3 failed, see $deps/logs/sqlite3.*.log"; return 1; }
}

deps_build() {
  mkdir -p "$deps/logs" "$prefix"
  local failed=()
  local wanted=("${packages[@]}")
  if [ $# -gt 0 ]; then wanted=("$@"); fi
  for p in "${wanted[@]}"; do
    build_one "$p" || failed+=("$p")
  done
  if [ ${#failed[@]} -ne 0 ]; then
    log "not built: ${failed[*]}"
    return 1
  fi
  log "all libraries are in $prefix"
}

# Links a small program against every library and runs it under Node.
check() {
  local out="$deps/build/libs-check"
  mkdir -p "$out"
  local libs=(SDL2_ttf SDL2_image SDL2_mixer harfbuzz freetype SDL2 fribidi sqlite3 box2d vorbisfile vorbis ogg)
  local archives=()
  # By full path: emcc turns -lSDL2_mixer and the like into its download-only ports.
  for l in "${libs[@]}"; do archives+=("$prefix/lib/lib$l.a"); done
  em++ -std=c++20 -O1 "$root/scripts/web/libs_check.cpp" -I"$prefix/include" -I"$prefix/include/SDL2" \
    -I"$prefix/include/harfbuzz" -I"$prefix/include/fribidi" "${archives[@]}" -sENVIRONMENT=node \
    -o "$out/libs_check.js"
  # Node 20's fetch cannot load a local .wasm file; its file reader can.
  node --no-experimental-fetch "$out/libs_check.js"
}

# The page's fonts: the desktop's, cut down to the characters the game can show (about 670 KB).
fonts() {
  python3 "$root/scripts/web/pack_fonts.py" "$web/fonts"
}

# The game's asset folder and icons, made by a desktop build of only what makes them (its tools run
# here).
host_assets() {
  local host="$web/host"
  log "making the asset folder in $host/assets"
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DROVANTA_BUILD_TESTS=OFF -DROVANTA_BUILD_BENCH=OFF \
    >"$web/host.log" 2>&1 && cmake --build "$host" -j "$jobs" --target assets desktop_files >>"$web/host.log" 2>&1 ||
    { log "the asset folder was not made, see $web/host.log"; tail -n 20 "$web/host.log" >&2; return 1; }
}

# Raw and gzip-compressed size of each file of the page, in KiB, and their sums.
page_sizes() {
  local page="$1" f raw gz total=0 totalgz=0
  for f in "$page"/*; do
    raw=$(stat -c %s "$f")
    gz=$(gzip -9 -c "$f" | wc -c)
    total=$((total + raw)) totalgz=$((totalgz + gz))
    printf 'web:   %-14s %8d KiB raw %8d KiB gzip\n' "$(basename "$f")" $((raw / 1024)) $((gz / 1024)) >&2
  done
  printf 'web:   %-14s %8d KiB raw %8d KiB gzip\n' "all" $((total / 1024)) $((totalgz / 1024)) >&2
}

game() {
  host_assets || return 1
  if [ -z "$(find "$web/fonts" -maxdepth 1 -name '*.ttf' 2>/dev/null | head -n 1)" ]; then
    log "no fonts in $web/fonts: the page will draw no text"
  fi
  log "building the page"
  cmake --preset web -B "$web" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DROVANTA_WEB_ASSETS="$web/host/assets" -DROVANTA_WEB_ICONS="$web/host/packaging/icons/hicolor" \
    -DROVANTA_WEB_FONTS="$web/fonts" >"$web/game.log" 2>&1 &&
    cmake --build "$web" -j "$jobs" --target rovanta >>"$web/game.log" 2>&1 ||
    { log "the page was not built, see $web/game.log"; tail -n 30 "$web/game.log" >&2; return 1; }
  log "the page is in $web/page:"
  page_sizes "$web/page"
}

# The browser test's DevTools client, from npm at the version scripts/web/package-lock.json names;
# installed again only when that file changes. Nothing here downloads a browser: the test drives
# Debian's chromium.
browser_test() {
  local chromium
  chromium="$(command -v chromium || command -v chromium-browser || true)"
  if [ -z "$chromium" ]; then log "no chromium: apt-get install chromium"; return 1; fi
  if [ ! -e "$web/page/index.html" ]; then log "no page yet: run 'bash scripts/web.sh game'"; return 1; fi
  local node_dir="$web/node"
  mkdir -p "$node_dir"
  if ! cmp -s "$root/scripts/web/package-lock.json" "$node_dir/package-lock.json" ||
    [ ! -d "$node_dir/node_modules/playwright-core" ]; then
    log "installing the browser test's DevTools client"
    cp "$root/scripts/web/package.json" "$root/scripts/web/package-lock.json" "$node_dir/"
    (cd "$node_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
      { log "npm could not install playwright-core"; return 1; }
  fi
  log "playing the page in $chromium"
  node "$root/scripts/web/browser_test.mjs" --page "$web/page" --modules "$node_dir/node_modules" \
    --chromium "$chromium" --shots "${ROVANTA_WEB_SHOTS:-$web/shots}"
}

serve() {
  local port="${ROVANTA_WEB_PORT:-8080}"
  if [ ! -e "$web/page/index.html" ]; then log "no page yet: run 'bash scripts/web.sh game'"; return 1; fi
  log "serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
  cd "$web/page" && exec python3 -m http.server "$port" --bind 127.0.0.1
}

case "${1:-all}" in
  setup) setup ;;
  fetch) setup && fetch ;;
  deps) shift; deps_build "$@" ;;
  check) check ;;
  fonts) fonts ;;
  game) game ;;
  test) browser_test ;;
  serve) serve ;;
  all) setup && fetch && deps_build && check && fonts && game && serve ;;
  *) echo "usage: bash scripts/web.sh [setup|fetch|deps [package...]|check|fonts|game|test|serve|all]" >&2; exit 2 ;;
esac
