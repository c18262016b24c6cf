#!/usr/bin/env python3
"""Packs the fonts of the browser version: the desktop's font files, cut down to the letters the game
can show, so the page downloads a few hundred kilobytes of fonts instead of six megabytes.

    python3 scripts/web/pack_fonts.py OUT_DIR [--fonts DIR]

The letters are every character of the seven language tables and the shop's catalogues, every
character of the game's own sources (the language names of the settings are written there), and the
ASCII and Latin-1 letters, digits and punctuation the game formats scores, coins and countdowns with,
and the few letters per script that the font hinting measures the script by.
Arabic is stored in the tables as letters that the game turns into their joined presentation forms
when it loads them, so those forms of the letters the tables hold are kept too.

Each file keeps the name of the desktop's file (NotoSansArabic-Regular.ttf, ...): the text layer
finds a packed font by that name in the folder it is given. Needs pyftsubset's library, Debian's
python3-fonttools.
"""
import argparse
import os
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The files the text layer draws each script with on the desktop (Noto Sans for Latin and Cyrillic,
# Noto Sans Arabic, Noto Sans Devanagari, Droid Sans Fallback for Chinese), where Debian puts them.
FONTS = [
    "noto/NotoSans-Regular.ttf",
    "noto/NotoSans-Bold.ttf",
    "noto/NotoSansArabic-Regular.ttf",
    "noto/NotoSansArabic-Bold.ttf",
    "noto/NotoSansDevanagari-Regular.ttf",
    "noto/NotoSansDevanagari-Bold.ttf",
    "droid/DroidSansFallbackFull.ttf",
]

# Texts the player sees.
TEXT_DIRS = [os.path.join("assets", "Localization")]
TEXT_FILES = [os.path.join("assets", "Shop Scene", name) for name in ("skins", "didyouknow", "music")]
SOURCE_DIRS = ["game", "engine"]

# What any text may hold whatever the language: printable ASCII and Latin-1, the general punctuation
# (dashes, quotes, ellipsis), the euro sign and the replacement character.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC), (0xFFFD, 0xFFFD)]

# The letters FreeType's light hinting measures each script's heights and stems by (its autofit blue
# zones and standard letters). A font that lacks them is hinted otherwise and its letters come out a
# pixel off the desktop's, so they stay in whether the game shows them or not.
HINTING_SAMPLES = (
    "THEZOCQS HEZLOCUS fijkdbh xzroesc pqgjy o O 0"  # Latin (the ASCII ones are in anyway)
    "БВЕПЗОСЭ БВЕШЗОСЭ хпншезос руф оО"  # Cyrillic
    "اإلكطظ تثطظك ـ لح"  # Arabic
    "कनमउछटठड ईऐओऔिीोौ कमअआथधभश ुृ ठवट"  # Devanagari
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
    "个为人他以们你來個們到和大对對就我时時有来為要說说主些因它想意理生當看着置者自著裡过还进進過道還里面田囗"  # Han
)

# Arabic presentation forms (Forms-A and Forms-B): kept when they are made of letters the texts hold.
PRESENTATION_RANGES = [(0xFB50, 0xFDFF), (0xFE70, 0xFEFF)]


def read_chars(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return set(f.read())


def game_characters(root):
    chars = set()
    for d in TEXT_DIRS:
        for name in sorted(os.listdir(os.path.join(root, d))):
            chars |= read_chars(os.path.join(root, d, name))
    for f in TEXT_FILES:
        chars |= read_chars(os.path.join(root, f))
    for d in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, d)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    chars |= read_chars(os.path.join(folder, name))
    chars |= set(HINTING_SAMPLES)
    points = {ord(c) for c in chars if ord(c) >= 0x20 and unicodedata.category(c) not in ("Cc", "Cs")}
    for lo, hi in BASE_RANGES:
        points.update(range(lo, hi + 1))
    # A presentation form decomposes into the letters it joins ("<final> 0627"); keep it when the
    # texts hold every one of them.
    for lo, hi in PRESENTATION_RANGES:
        for cp in range(lo, hi + 1):
            parts = unicodedata.decomposition(chr(cp)).split()
            letters = [int(p, 16) for p in parts if not p.startswith("<")]
            if letters and all(p in points for p in letters):
                points.add(cp)
    return points


def import_subsetter():
    """fontTools' subsetter (pyftsubset's own code), from Debian's python3-fonttools. A python3 on PATH
    without it (a virtual environment) hands over to the system's."""
    try:
        from fontTools import subset, ttLib
        return subset, ttLib
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.access(system, os.X_OK):
            os.execv(system, [system] + sys.argv)
        sys.exit("pack_fonts: fontTools is missing (apt-get install python3-fonttools)")


def subset_font(src, out, points, subset, ttLib):
    """Writes `src` cut down to `points` into `out`. The glyphs the layout rules reach from those
    letters stay too; and every kept glyph that the whole font maps a character to keeps that
    character, because FreeType's light hinting sorts glyphs into scripts by the characters that map
    to them: an "fi" ligature reached only through the layout rules would be hinted otherwise."""
    cmap = ttLib.TTFont(src, lazy=True).getBestCmap()
    wanted = {cp for cp in points if cp in cmap}
    while True:
        options = subset.Options()
        # Every layout feature stays: Devanagari's conjuncts and Arabic's joining come from them.
        # Hinting stays too, so letters are drawn exactly as on the desktop.
        options.layout_features = ["*"]
        options.notdef_outline = True
        font = ttLib.TTFont(src)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=wanted)
        subsetter.subset(font)
        kept = set(font.getGlyphOrder())
        more = {cp for cp, glyph in cmap.items() if glyph in kept} - wanted
        if not more:
            break
        wanted |= more
    subset.save_font(font, out + ".part", options)
    os.replace(out + ".part", out)
    return len(wanted)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--fonts", default="/usr/share/fonts/truetype", help="where the desktop's fonts lie")
    parser.add_argument("--root", default=ROOT, help="the source tree whose texts are packed")
    args = parser.parse_args()

    subset, ttLib = import_subsetter()
    points = game_characters(args.root)
    os.makedirs(args.out_dir, exist_ok=True)
    total_in = total_out = 0
    for rel in FONTS:
        src = os.path.join(args.fonts, rel)
        if not os.path.isfile(src):
            sys.exit("pack_fonts: %s is missing (apt-get install fonts-noto-core fonts-droid-fallback)" % src)
        out = os.path.join(args.out_dir, os.path.basename(rel))
        kept = subset_font(src, out, points, subset, ttLib)
        size_in, size_out = os.path.getsize(src), os.path.getsize(out)
        total_in += size_in
        total_out += size_out
        print("pack_fonts: %-32s %5d characters, %8d -> %7d bytes" % (os.path.basename(rel), kept, size_in, size_out))
    print("pack_fonts: %d fonts, %d -> %d bytes" % (len(FONTS), total_in, total_out))


if __name__ == "__main__":
    main()
