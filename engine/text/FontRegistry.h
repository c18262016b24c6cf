#pragma once
// The fonts text is drawn with: one font file per script, found in the game's font folder when it
// has one (the browser's page packs its fonts there), else through fontconfig (with the usual file
// paths as a fallback), and one open font per script, pixel size and weight. The fonts used
// least recently are closed once more than kMaxOpenFonts are open (best fit tries many sizes), so a
// font from Get stays open while fewer than kMaxOpenFonts others are asked for. A script with no
// font is logged once and drawn in the Latin font.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/text/FontChoiceCache.h"
#include "engine/text/TextScript.h"

typedef struct _TTF_Font TTF_Font;

namespace rv {

class FontRegistry {
public:
    /// Open fonts kept at most: five scripts in a few sizes each, both weights.
    static constexpr int kMaxOpenFonts = 48;

    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    /// The registry labels use unless they are given another one.
    static FontRegistry& Shared();

    /// The open font for `script` at `pixelSize` (the em size in pixels), shaped with the script's
    /// HarfBuzz tag, left to right. Falls back to the Latin font; null when not even that exists.
    TTF_Font* Get(TextScript script, int pixelSize, bool bold = false);
    /// A font for measuring only, at `pixelSize`: one per script and weight, resized on demand rather
    /// than opened again, so best fit can try many sizes cheaply. Valid until the next Probe of the
    /// same script and weight; same fallback as Get.
    TTF_Font* Probe(TextScript script, int pixelSize, bool bold = false);
    /// True when `script` has a font of its own (not the Latin fallback).
    bool HasFont(TextScript script, bool bold = false);
    /// The file the script's font comes from ("" when none was found).
    const std::string& FontFile(TextScript script, bool bold = false);
    /// Takes fonts only from `folder` from now on (fonts shipped with the game), by the file names
    /// Debian gives them ("NotoSansArabic-Regular.ttf"); a file there counts only when it holds the
    /// script's letters. Scripts are looked up again. "" goes back to the system's fonts. The browser's
    /// page unpacks its fonts into kPackedFontFolder, the folder there from the start.
    void SetFontFolder(const std::string& folder);
    /// Where the browser's page unpacks its fonts.
    static constexpr const char* kPackedFontFolder = "/fonts";
    /// Uses `path` for `script` from now on (a font shipped with the game); closes its open fonts.
    void SetFontFile(TextScript script, const std::string& path, bool bold = false);
    /// Remembers the system's choice of font files in `file` (the data folder's), and takes them from
    /// there while the system's fonts stay as they were; "" stops. Unused while a font folder is set.
    void RememberChoicesIn(const std::string& file,
                           std::vector<FontChoiceCache::Place> watched = FontChoiceCache::SystemFontPlaces());
    /// The remembered choices (null when none are kept).
    FontChoiceCache* Choices() { return choices_.get(); }
    /// Choices made by asking the system (not taken from remembered ones) since this registry began.
    int FreshLookups() const { return freshLookups_; }
    /// Closes every open font (their files stay known).
    void CloseAll();
    /// How many fonts are open now.
    int OpenCount() const { return static_cast<int>(open_.size()); }

private:
    struct FileEntry {
        bool resolved = false;
        std::string path;
        bool syntheticBold = false;  // the file has no bold face, so SDL_ttf emboldens it
    };
    const FileEntry& Resolve(TextScript script, bool bold);
    TTF_Font* Open(TextScript script, int pixelSize, bool bold);
    std::string FindInFolder(TextScript script, bool bold);
    // A font file's bytes, mapped from the file where that can be done, else read.
    struct FontBytes {
        const uint8_t* data = nullptr;
        size_t size = 0;
        void* mapped = nullptr;
        std::vector<uint8_t> copy;
        FontBytes() = default;
        FontBytes(const FontBytes&) = delete;
        FontBytes& operator=(const FontBytes&) = delete;
        ~FontBytes();
    };
    const FontBytes& FileBytes(const std::string& path);
    bool HoldsLetters(const std::string& path, const uint32_t (&letters)[2]);
    void Forget(TextScript script, bool bold);

    std::string fontFolder_;
    std::unique_ptr<FontChoiceCache> choices_;
    int freshLookups_ = 0;

    bool ttfReady_ = false;
    std::array<std::array<FileEntry, 2>, kTextScriptCount> files_{};
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    std::map<std::tuple<int, int, bool>, OpenFont> open_;
    std::map<std::string, std::unique_ptr<FontBytes>> fileBytes_;  // each font file, opened once
    uint64_t useClock_ = 0;
    struct ProbeFont {
        TTF_Font* font = nullptr;
        int size = 0;
        bool tried = false;
    };
    std::array<std::array<ProbeFont, 2>, kTextScriptCount> probes_{};
};

}  // namespace rv
