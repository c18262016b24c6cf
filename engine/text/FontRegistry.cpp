#include "engine/text/FontRegistry.h"

#include <SDL_ttf.h>
// A browser has no fontconfig: its fonts are packed with the page and found by file name.
#if !defined(__EMSCRIPTEN__) && __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define ROVANTA_HAVE_FONTCONFIG 1
#endif

#include <sys/stat.h>
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#define ROVANTA_MAP_FONT_FILES 1
#endif
#include <algorithm>
#include <cassert>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace rv {
namespace {

// Where each script's letters come from. The families are asked of fontconfig in order; a match only
// counts when it really holds the sample letters (fontconfig always answers with something). The paths
// are where Debian's font packages put the files, for a machine whose fontconfig cannot be asked; their
// file names are what a font folder holds.
struct ScriptFonts {
    const char* families[3];
    const char* lang;
    uint32_t samples[2];
    const char* paths[2];
    const char* boldPaths[2];
};

const ScriptFonts& FontsFor(TextScript script) {
    static const ScriptFonts kFonts[kTextScriptCount] = {
        {{"Noto Sans", "DejaVu Sans", "Liberation Sans"},
         "en",
         {'A', 0x00E7},  // ç of Français
         {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
         {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
        {{"Noto Sans", "DejaVu Sans", "Liberation Sans"},
         "ru",
         {0x0416, 0x0457},  // Ж, and ї of Ukrainian
         {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
         {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
        // Both the logical letters and the presentation forms the localization tables are stored in.
        {{"Noto Sans Arabic", "Noto Naskh Arabic", "DejaVu Sans"},
         "ar",
         {0x0639, 0xFE8E},
         {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
          "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"},
         {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
          "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"}},
        {{"Noto Sans Devanagari", "Lohit Devanagari", "FreeSans"},
         "hi",
         {0x0915, 0x094D},  // ka, and the halant
         {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", nullptr},
         {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf", nullptr}},
        {{"Droid Sans Fallback", "Noto Sans CJK SC", "WenQuanYi Micro Hei"},
         "zh-cn",
         {0x4E2D, 0x6587},  // 中文
         {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", nullptr},
         {nullptr, nullptr}},
    };
    return kFonts[static_cast<int>(script)];
}

#ifdef ROVANTA_HAVE_FONTCONFIG
// What is asked of the system for every script, as text: choices saved for other questions (an
// older build's families or letters) are not taken.
std::string LookupsText() {
    std::string text = "v1";
    for (int s = 0; s < kTextScriptCount; ++s) {
        const ScriptFonts& f = FontsFor(static_cast<TextScript>(s));
        text += "|";
        for (const char* family : f.families) text += std::string(family ? family : "") + ",";
        text += std::string(f.lang) + "," + std::to_string(f.samples[0]) + "," + std::to_string(f.samples[1]);
        for (const char* path : f.paths) text += std::string(",") + (path ? path : "");
        for (const char* path : f.boldPaths) text += std::string(",") + (path ? path : "");
    }
    return text;
}
#endif

bool FileExists(const char* path) {
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

struct Match {
    std::string path;
    bool bold = false;
};

// One fontconfig query: a family (or none, to let the language and letters choose), weight, and the
// sample letters the face must hold. Phones and browsers have no fontconfig: there the game ships its
// fonts in a folder (SetFontFolder) or names them (SetFontFile).
Match AskFontconfig(const char* family, const ScriptFonts& want, bool bold) {
    Match result;
#ifdef ROVANTA_HAVE_FONTCONFIG
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return result;
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(want.lang));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (!family) {
        FcCharSet* letters = FcCharSetCreate();
        for (uint32_t cp : want.samples) FcCharSetAddChar(letters, cp);
        FcPatternAddCharSet(pattern, FC_CHARSET, letters);
        FcCharSetDestroy(letters);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &res);
    FcPatternDestroy(pattern);
    if (!match) return result;

    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    bool covers = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                  FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch;
    for (uint32_t cp : want.samples) covers = covers && FcCharSetHasChar(charset, cp);
    // SDL_ttf opens the first face of a collection; a match deeper inside one is no use.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch && index != 0) covers = false;
    if (covers) {
        result.path = reinterpret_cast<const char*>(file);
        // A face without a bold cut is reported at the weight asked for, with embolden set.
        int weight = FC_WEIGHT_REGULAR;
        FcBool embolden = FcFalse;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        result.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
    }
    FcPatternDestroy(match);
#endif
    return result;
}

}  // namespace

FontRegistry::FontRegistry() {
    ttfReady_ = TTF_Init() == 0;  // counted by SDL_ttf: each registry holds one reference
    if (!ttfReady_) RV_LOG_ERROR("TEXT", "SDL_ttf did not start (%s); no text will be drawn", TTF_GetError());
#ifdef __EMSCRIPTEN__
    fontFolder_ = kPackedFontFolder;
#endif
}

FontRegistry::~FontRegistry() {
    CloseAll();
    if (ttfReady_) TTF_Quit();
}

FontRegistry& FontRegistry::Shared() {
    static FontRegistry registry;
    return registry;
}

const FontRegistry::FileEntry& FontRegistry::Resolve(TextScript script, bool bold) {
    FileEntry& entry = files_[static_cast<int>(script)][bold ? 1 : 0];
    if (entry.resolved) return entry;
    entry.resolved = true;
    const ScriptFonts& want = FontsFor(script);

    // The system's choice from an earlier start, while the system's fonts are as they were then.
    FontChoiceCache* choices = fontFolder_.empty() ? choices_.get() : nullptr;
    std::optional<FontChoice> saved = choices ? choices->Find(script, bold) : std::nullopt;
    if (saved && !saved->path.empty() && !HoldsLetters(saved->path, want.samples)) {
        RV_LOG_WARN("TEXT", "the saved font %s lacks the letters of %s text; choosing again", saved->path.c_str(),
                    text::ScriptName(script));
        saved.reset();
    }
    if (saved) {
        entry.path = saved->path;
        entry.syntheticBold = saved->syntheticBold;
    } else {
        Match found;
        if (!fontFolder_.empty()) {
            found.path = FindInFolder(script, bold);
            found.bold = bold && !found.path.empty();
        } else {
            ++freshLookups_;
            for (const char* family : want.families) {
                if (!found.path.empty()) break;
                if (family) found = AskFontconfig(family, want, bold);
            }
            if (found.path.empty()) found = AskFontconfig(nullptr, want, bold);
            if (found.path.empty()) {
                for (const char* path : bold ? want.boldPaths : want.paths) {
                    if (FileExists(path)) {
                        found.path = path;
                        found.bold = bold;
                        break;
                    }
                }
            }
        }
        if (found.path.empty() && bold) {
            // No bold face at all: the regular one, emboldened.
            found.path = Resolve(script, false).path;
        }
        entry.path = found.path;
        entry.syntheticBold = bold && !found.bold;
        if (choices) choices->Put(script, bold, {entry.path, entry.syntheticBold});
    }
    if (entry.path.empty()) {
        RV_LOG_WARN("TEXT", "no font for %s text (wanted %s, language %s%s%s); it is drawn with the Latin font",
                    text::ScriptName(script), want.families[0], want.lang, fontFolder_.empty() ? "" : ", in ",
                    fontFolder_.c_str());
    } else {
        RV_LOG_DEBUG("TEXT", "%s%s text uses %s%s", text::ScriptName(script), bold ? " bold" : "", entry.path.c_str(),
                     saved ? " (chosen at an earlier start)" : "");
    }
    return entry;
}

void FontRegistry::RememberChoicesIn(const std::string& file, std::vector<FontChoiceCache::Place> watched) {
#ifdef ROVANTA_HAVE_FONTCONFIG
    choices_ = file.empty() ? nullptr : std::make_unique<FontChoiceCache>(file, LookupsText(), std::move(watched));
#else
    (void)file;
    (void)watched;
#endif
}

std::string FontRegistry::FindInFolder(TextScript script, bool bold) {
    const ScriptFonts& want = FontsFor(script);
    for (const char* usual : bold ? want.boldPaths : want.paths) {
        if (!usual) continue;
        const std::string path = (std::filesystem::path(fontFolder_) / std::filesystem::path(usual).filename())
                                     .string();
        if (!FileExists(path.c_str())) continue;
        if (HoldsLetters(path, want.samples)) return path;
        RV_LOG_WARN("TEXT", "%s lacks the letters of %s text; not used", path.c_str(), text::ScriptName(script));
    }
    return {};
}

FontRegistry::FontBytes::~FontBytes() {
#if ROVANTA_MAP_FONT_FILES
    if (mapped) munmap(mapped, size);
#endif
}

const FontRegistry::FontBytes& FontRegistry::FileBytes(const std::string& path) {
    // The file is read once and every size opens from memory: no file reads while best fit tries sizes.
    auto bytes = fileBytes_.find(path);
    if (bytes != fileBytes_.end()) return *bytes->second;
    auto font = std::make_unique<FontBytes>();
#if ROVANTA_MAP_FONT_FILES
    // Mapped rather than read: only the pages of the letters drawn take memory (a few of a Latin
    // font's half megabyte, a few hundred kilobytes of a Chinese font's four megabytes).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* at = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            font->mapped = at;
            font->data = static_cast<const uint8_t*>(at);
            font->size = size_t(st.st_size);
        }
    }
    if (fd >= 0) ::close(fd);
#endif
    if (!font->data) {
        size_t size = 0;
        void* data = SDL_LoadFile(path.c_str(), &size);
        if (data) font->copy.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        SDL_free(data);
        font->data = font->copy.data();
        font->size = font->copy.size();
    }
    return *fileBytes_.emplace(path, std::move(font)).first->second;
}

bool FontRegistry::HoldsLetters(const std::string& path, const uint32_t (&letters)[2]) {
    if (!ttfReady_) return false;
    const FontBytes& bytes = FileBytes(path);
    SDL_RWops* rw = bytes.size == 0 ? nullptr : SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (!font) return false;
    bool holds = true;
    for (uint32_t cp : letters) holds = holds && TTF_GlyphIsProvided32(font, cp);
    TTF_CloseFont(font);
    return holds;
}

TTF_Font* FontRegistry::Open(TextScript script, int pixelSize, bool bold) {
    const FileEntry& entry = Resolve(script, bold);
    if (entry.path.empty()) return nullptr;
    const FontBytes& bytes = FileBytes(entry.path);
    TTF_Font* font = nullptr;
    if (bytes.size > 0) {
        // SDL_ttf's point size at its default 72 dpi is the em size in pixels.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
        font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    }
    if (!font) {
        RV_LOG_WARN("TEXT", "cannot open font %s for %s text: %s", entry.path.c_str(), text::ScriptName(script),
                    TTF_GetError());
        files_[static_cast<int>(script)][bold ? 1 : 0].path.clear();  // logged once; the fallback serves now
        return nullptr;
    }
    // Without the script HarfBuzz guesses wrong: Devanagari keeps a visible halant, Arabic stays unjoined.
    // Left to right always: Arabic reaches the shaper in visual order.
    TTF_SetFontScriptName(font, text::ScriptTag(script));
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    // Light hinting: crisp enough at label sizes, and several times cheaper than running the fonts'
    // own hinting programs at every size best fit tries.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (entry.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

TTF_Font* FontRegistry::Get(TextScript script, int pixelSize, bool bold) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 2048);
    auto key = std::make_tuple(static_cast<int>(script), pixelSize, bold);
    if (auto it = open_.find(key); it != open_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.font;
    }
    TTF_Font* font = Open(script, pixelSize, bold);
    if (!font) {
        if (script != TextScript::Latin) return Get(TextScript::Latin, pixelSize, bold);
        return bold ? Get(TextScript::Latin, pixelSize, false) : nullptr;
    }
    if (static_cast<int>(open_.size()) >= kMaxOpenFonts) {
        auto oldest = std::min_element(open_.begin(), open_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
    }
    open_.emplace(key, OpenFont{font, ++useClock_});
    return font;
}

TTF_Font* FontRegistry::Probe(TextScript script, int pixelSize, bool bold) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 2048);
    ProbeFont& probe = probes_[static_cast<int>(script)][bold ? 1 : 0];
    if (!probe.tried) {
        probe.tried = true;
        probe.font = Open(script, pixelSize, bold);
        probe.size = pixelSize;
    }
    if (!probe.font) {
        if (script != TextScript::Latin) return Probe(TextScript::Latin, pixelSize, bold);
        return bold ? Probe(TextScript::Latin, pixelSize, false) : nullptr;
    }
    if (probe.size != pixelSize && TTF_SetFontSize(probe.font, pixelSize) == 0) probe.size = pixelSize;
    return probe.font;
}

bool FontRegistry::HasFont(TextScript script, bool bold) { return !Resolve(script, bold).path.empty(); }

const std::string& FontRegistry::FontFile(TextScript script, bool bold) { return Resolve(script, bold).path; }

void FontRegistry::SetFontFolder(const std::string& folder) {
    fontFolder_ = folder;
    for (int s = 0; s < kTextScriptCount; ++s) {
        for (bool bold : {false, true}) {
            Forget(static_cast<TextScript>(s), bold);
            files_[s][bold ? 1 : 0] = {};
        }
    }
}

void FontRegistry::SetFontFile(TextScript script, const std::string& path, bool bold) {
    Forget(script, bold);
    FileEntry& entry = files_[static_cast<int>(script)][bold ? 1 : 0];
    entry.resolved = true;
    entry.path = path;
    entry.syntheticBold = false;
}

void FontRegistry::Forget(TextScript script, bool bold) {
    ProbeFont& probe = probes_[static_cast<int>(script)][bold ? 1 : 0];
    if (probe.font) TTF_CloseFont(probe.font);
    probe = {};
    for (auto it = open_.begin(); it != open_.end();) {
        if (std::get<0>(it->first) == static_cast<int>(script) && std::get<2>(it->first) == bold) {
            TTF_CloseFont(it->second.font);
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
}

void FontRegistry::CloseAll() {
    for (auto& [key, open] : open_) TTF_CloseFont(open.font);
    open_.clear();
    for (auto& weights : probes_) {
        for (ProbeFont& probe : weights) {
            if (probe.font) TTF_CloseFont(probe.font);
            probe = {};
        }
    }
}

}  // namespace rv
