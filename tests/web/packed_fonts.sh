#!/bin/sh
# Packs the browser page's fonts into a scratch folder and checks that every text of the game draws
# from them exactly as from the desktop's whole fonts.
#   packed_fonts.sh SOURCE_DIR GAME_CORE_TESTS OUT_DIR
# Skipped (77) when fontTools, which packs them, is not installed.
set -eu
src="$1" tests="$2" out="$3"
if ! /usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null && ! python3 -c 'import fontTools.subset' 2>/dev/null; then
  echo "fontTools is missing (apt-get install python3-fonttools): not checked"
  exit 77
fi
rm -rf "$out"
python3 "$src/scripts/web/pack_fonts.py" "$out"
ROVANTA_PACKED_FONT_DIR="$out" exec "$tests" --gtest_filter='PackedFonts.*'
