#pragma once
// The font files fontconfig chose for each script and weight, remembered in a small file of the data
// folder so that a later start takes them without starting fontconfig at all (loading its settings
// and asking it costs about a tenth of the game's start-up, and its caches and settings stay in
// memory afterwards). The file is trusted only while nothing fontconfig's choice depends on has
// changed: its settings files, its caches and the font folders (their sizes and times), the
// environment it reads, and what the game asks for (`lookups`). A remembered file must still be the
// same file (size and time). Anything else is chosen afresh; a damaged file is logged and rewritten.
//
//   FontChoiceCache cache(paths::DataFile("fonts.txt"), lookups);
//   if (auto choice = cache.Find(TextScript::Arabic, false)) use(choice->path);
//   else cache.Put(TextScript::Arabic, false, AskFontconfig(...));
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/TextScript.h"

namespace rv {

struct FontChoice {
    std::string path;  // "" when the system has no font for the script
    bool syntheticBold = false;
    bool operator==(const FontChoice&) const = default;
};

class FontChoiceCache {
public:
    /// A place whose change makes every remembered choice stale: a file, or a folder with its
    /// subfolders (and with the files in them when `files` is set: settings and caches, not fonts,
    /// whose coming and going changes their folder's time already).
    struct Place {
        std::string path;
        bool files = true;
    };
    /// Where fontconfig looks on this system, from its usual paths and the environment.
    static std::vector<Place> SystemFontPlaces();

    /// `file` keeps the choices; `lookups` names what is asked for each script (families, languages,
    /// sample letters), so choices made for other questions are not taken.
    FontChoiceCache(std::string file, std::string lookups, std::vector<Place> watched = SystemFontPlaces());

    /// The remembered choice when it is still good (read from the file at the first call).
    std::optional<FontChoice> Find(TextScript script, bool bold);
    /// Remembers a fresh choice and writes the file again.
    void Put(TextScript script, bool bold, const FontChoice& choice);
    /// Forgets a remembered choice (its file turned out unusable) and writes the file again.
    void Drop(TextScript script, bool bold);

    const std::string& File() const { return file_; }

private:
    struct Entry {
        bool known = false;
        FontChoice choice;
        int64_t size = -1;  // of the chosen file when it was chosen
        int64_t mtimeNs = 0;
    };
    void Load();
    bool Parse(const std::string& text, std::string& why);
    void Save();
    std::string Key() const;

    std::string file_;
    std::string lookups_;
    std::vector<Place> watched_;
    bool loaded_ = false;
    std::string key_;
    std::array<std::array<Entry, 2>, kTextScriptCount> entries_{};
    bool saveLogged_ = false;
};

}  // namespace rv
