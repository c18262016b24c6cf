/*
 * Remembers which font file was chosen for each script and weight, so that a later run can reuse
 * the choice instead of asking fontconfig again. The first Find, Put or Drop loads the saved file,
 * whose entries count only while a hash of the lookups, the environment and the watched places
 * equals the one saved with them. Find also checks the chosen font file itself, while Put and Drop
 * change the entries in memory and rewrite the whole file. Parse and Save must agree on the line
 * format and on which lines the check sum covers.
 */
#include "engine/text/FontChoiceCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace rv {
namespace {

constexpr const char* kHeader = "rovanta font choices 1";
// Far above a real file (five scripts, two weights); a larger one is not read.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// FNV-1a, 64 bits: enough to tell one state of the font settings from another.
class Hash {
public:
    void Add(std::string_view s) {
        for (unsigned char c : s) h_ = (h_ ^ c) * 0x100000001B3ull;
        h_ = (h_ ^ 0xFF) * 0x100000001B3ull;  // ends the piece, so "ab","c" differs from "a","bc"
    }
    // Hashed as decimal text, so a number gets the same end mark as any other piece.
    void Add(int64_t v) { Add(std::to_string(v)); }
    std::string Hex() const {
        // 16 hex digits for 64 bits, zero-padded, and the closing NUL.
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016" PRIx64, h_);
        return buf;
    }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

// Follows links, so a linked font is judged by its target. On failure the outputs are left
// untouched.
bool StatOf(const std::string& path, int64_t& size, int64_t& mtimeNs, bool* directory = nullptr) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    size = int64_t(st.st_size);
    // Widened to 64 bits before multiplying; 2 s and 5 ns become 2000000005.
    mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (directory) *directory = S_ISDIR(st.st_mode);
    return true;
}

// Adds a place's state: its own size and time, then (for a folder) its subfolders' and, when asked,
// its files', in name order so the same state always hashes the same.
void AddPlace(Hash& hash, const std::string& path, bool files, int depth = 0) {
    int64_t size = 0, mtime = 0;
    bool directory = false;
    hash.Add(path);
    if (!StatOf(path, size, mtime, &directory)) {
        // An absent place is part of the state too: creating it later changes the key.
        hash.Add("missing");
        return;
    }
    hash.Add(size);
    hash.Add(mtime);
    // The place itself is depth 0, so folders down to depth 8 are listed and those at depth 9 add
    // only their own size and time. The limit also ends a walk through links that lead back to a
    // parent folder.
    if (!directory || depth > 8) return;
    std::error_code ec;
    std::vector<std::string> inside;
    for (const auto& e : std::filesystem::directory_iterator(path, ec)) {
        std::error_code kind;
        // A folder taken without its files still shows a file added or removed, since that changes
        // the folder's own time. A file rewritten in place does not show.
        if (files || e.is_directory(kind)) inside.push_back(e.path().string());
    }
    std::sort(inside.begin(), inside.end());
    for (const std::string& p : inside) AddPlace(hash, p, files, depth + 1);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A variable set to an empty text counts as unset. The result is empty when HOME is missing as
// well, and the callers then skip the place.
std::string HomeOr(const char* variable, const char* underHome) {
    std::string v = Env(variable);
    if (!v.empty()) return v;
    const std::string home = Env("HOME");
    return home.empty() ? std::string() : home + "/" + underHome;
}

}  // namespace

// Settings and cache places are watched with their files, because an edit in place matters there.
// Font folders are watched by folder times alone, which spares a stat of every font; Find checks
// the chosen font file itself.
std::vector<FontChoiceCache::Place> FontChoiceCache::SystemFontPlaces() {
    std::vector<Place> places;
    const std::string config = Env("FONTCONFIG_FILE");
    places.push_back({config.empty() ? "/etc/fonts/fonts.conf" : config, true});
    places.push_back({"/etc/fonts/conf.d", true});
    places.push_back({"/etc/fonts/local.conf", true});
    if (const std::string path = Env("FONTCONFIG_PATH"); !path.empty()) places.push_back({path, true});
    if (const std::string user = HomeOr("XDG_CONFIG_HOME", ".config"); !user.empty())
        places.push_back({user + "/fontconfig", true});
    if (const std::string home = Env("HOME"); !home.empty()) {
        places.push_back({home + "/.fonts.conf", true});
        places.push_back({home + "/.fonts.conf.d", true});
        places.push_back({home + "/.fonts", false});
    }
    places.push_back({"/usr/share/fonts", false});
    places.push_back({"/usr/local/share/fonts", false});
    if (const std::string data = HomeOr("XDG_DATA_HOME", ".local/share"); !data.empty())
        places.push_back({data + "/fonts", false});
    places.push_back({"/var/cache/fontconfig", true});
    if (const std::string cache = HomeOr("XDG_CACHE_HOME", ".cache"); !cache.empty())
        places.push_back({cache + "/fontconfig", true});
    return places;
}

FontChoiceCache::FontChoiceCache(std::string file, std::string lookups, std::vector<Place> watched)
    : file_(std::move(file)), lookups_(std::move(lookups)), watched_(std::move(watched)) {}

// Walks every watched place again on each call, so it is as slow as those folders are large. The
// order of the pieces is part of the hash: reordering the names or places makes every saved file
// out of date.
std::string FontChoiceCache::Key() const {
    Hash hash;
    hash.Add(lookups_);
    // What fontconfig reads from the environment: where its settings are, whose home, which language.
    for (const char* name :
         {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "HOME", "XDG_CONFIG_HOME",
          "XDG_DATA_HOME", "XDG_CACHE_HOME", "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE"}) {
        hash.Add(name);
        hash.Add(Env(name));
    }
    for (const Place& place : watched_) AddPlace(hash, place.path, place.files);
    return hash.Hex();
}

void FontChoiceCache::Load() {
    // Set before anything can fail, so a missing or damaged file is tried once and not on every
    // Find.
    loaded_ = true;
    // Must come before Parse, which compares the file's key with it.
    key_ = Key();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        RV_LOG_INFO("TEXT", "no fonts chosen yet (%s); asking fontconfig", file_.c_str());
        return;
    }
    std::string text, why;
    const std::uintmax_t bytes = std::filesystem::file_size(file_, ec);
    if (ec || bytes > kMaxFileBytes) {
        why = ec ? ec.message() : "far too large";
    } else {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
        if (!in.good() && !in.eof()) why = "cannot be read";
    }
    // Parse fills the entries while it reads, before the check sum is reached, so a failure must
    // throw away what it has stored so far.
    if (why.empty() && !Parse(text, why)) entries_ = {};
    if (!why.empty()) {
        RV_LOG_WARN("TEXT", "the saved font choices %s are damaged (%s); the fonts are chosen afresh", file_.c_str(),
                    why.c_str());
        entries_ = {};
    }
}

// The file: the header, "key HEX", one line per choice ("SCRIPT BOLD SYNTHETIC SIZE MTIME PATH",
// PATH last as it may hold spaces, empty for no font), then "sum HEX" over every line before it.
bool FontChoiceCache::Parse(const std::string& text, std::string& why) {
    std::istringstream in(text);
    std::string line, key;
    Hash sum;
    if (!std::getline(in, line) || line != kHeader) {
        why = "not a font choice file";
        return false;
    }
    sum.Add(line);
    bool ended = false;
    while (std::getline(in, line)) {
        // Compared before this line is added, as the sum covers only the lines above it. Anything
        // after it is ignored.
        if (line.rfind("sum ", 0) == 0) {
            if (line.substr(4) != sum.Hex()) {
                why = "its check sum does not match";
                return false;
            }
            ended = true;
            break;
        }
        sum.Add(line);
        if (line.rfind("key ", 0) == 0) {
            key = line.substr(4);
            continue;
        }
        int script = -1, bold = -1, synthetic = -1, used = 0;
        long long size = 0, mtime = 0;
        // %n is not counted in the result, so five numbers are enough. It gives the offset where
        // the path starts: in "2 1 0 5120 1700000000 /a b.ttf" that is 22, and the rest of the
        // line is the path, spaces included.
        if (std::sscanf(line.c_str(), "%d %d %d %lld %lld %n", &script, &bold, &synthetic, &size, &mtime, &used) < 5 ||
            script < 0 || script >= kTextScriptCount || bold < 0 || bold > 1 || synthetic < 0 || synthetic > 1) {
            why = "a line cannot be read";
            return false;
        }
        Entry& e = entries_[size_t(script)][size_t(bold)];
        // Known with an empty path is a real answer, "no font for this script", and differs from
        // an entry never chosen.
        e.known = true;
        e.choice.path = line.substr(size_t(used));
        e.choice.syntheticBold = synthetic == 1;
        e.size = size;
        e.mtimeNs = mtime;
    }
    if (!ended) {
        why = "it ends early";
        return false;
    }
    // Another key is no damage: the file is sound but out of date, so the entries are emptied and
    // the result is still true. A file without a key line ends here too.
    if (key != key_) {
        RV_LOG_INFO("TEXT", "the system's fonts or their settings changed since the fonts were chosen; choosing again");
        entries_ = {};
    }
    return true;
}

std::optional<FontChoice> FontChoiceCache::Find(TextScript script, bool bold) {
    if (!loaded_) Load();
    Entry& e = entries_[size_t(script)][bold ? 1 : 0];
    if (!e.known) return std::nullopt;
    if (!e.choice.path.empty()) {
        int64_t size = 0, mtime = 0;
        if (!StatOf(e.choice.path, size, mtime) || size != e.size || mtime != e.mtimeNs) {
            RV_LOG_INFO("TEXT", "font %s changed or went since it was chosen; choosing again", e.choice.path.c_str());
            // Forgotten in memory only; the file keeps the old line until the next Put or Drop
            // saves.
            e = {};
            return std::nullopt;
        }
    }
    return e.choice;
}

void FontChoiceCache::Put(TextScript script, bool bold, const FontChoice& choice) {
    if (!loaded_) Load();
    Entry& e = entries_[size_t(script)][bold ? 1 : 0];
    e = {};
    e.known = true;
    e.choice = choice;
    // The entry goes back to unknown, so the next Find returns nothing and the font is chosen
    // again.
    if (!choice.path.empty() && !StatOf(choice.path, e.size, e.mtimeNs)) e = {};  // nothing to check it by
    // Fontconfig may have brought its own caches up to date while it chose: what is saved is keyed by
    // the state it chose in. Choices from an earlier state would not carry over, so they go.
    const std::string now = Key();
    if (now != key_) {
        for (int s = 0; s < kTextScriptCount; ++s)
            for (int w = 0; w < 2; ++w)
                if (s != int(script) || w != (bold ? 1 : 0)) entries_[size_t(s)][size_t(w)] = {};
        key_ = now;
    }
    Save();
}

void FontChoiceCache::Drop(TextScript script, bool bold) {
    if (!loaded_) Load();
    // The emptied entry is not known, so Save leaves its line out.
    entries_[size_t(script)][bold ? 1 : 0] = {};
    Save();
}

void FontChoiceCache::Save() {
    std::string text = std::string(kHeader) + "\n";
    Hash sum;
    // The header is summed without its line break, just as Parse sums the lines getline returns.
    sum.Add(kHeader);
    auto add = [&](const std::string& line) {
        sum.Add(line);
        text += line + "\n";
    };
    add("key " + key_);
    for (int s = 0; s < kTextScriptCount; ++s) {
        for (int w = 0; w < 2; ++w) {
            const Entry& e = entries_[size_t(s)][size_t(w)];
            if (!e.known) continue;
            // Two ints of up to 11 characters, one digit, two 64-bit numbers of up to 20, five
            // spaces and the NUL need 69 at most. The path has no such bound and is added outside
            // the buffer.
            char head[96];
            std::snprintf(head, sizeof head, "%d %d %d %lld %lld ", s, w, e.choice.syntheticBold ? 1 : 0,
                          static_cast<long long>(e.size), static_cast<long long>(e.mtimeNs));
            add(head + e.choice.path);
        }
    }
    text += "sum " + sum.Hex() + "\n";
    // Written whole beside the file and moved over it, so a crash mid-write leaves the old file.
    const std::string temp = file_ + ".new";
    bool ok = false;
    if (std::FILE* f = std::fopen(temp.c_str(), "wb")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose comes first in the condition so that the file is closed even after a short write.
        // It also flushes, so a full disk may show only here.
        ok = std::fclose(f) == 0 && ok;
    }
    ok = ok && std::rename(temp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        // Also clears the finished new file when only the rename failed.
        std::remove(temp.c_str());
        if (!saveLogged_)
            RV_LOG_WARN("TEXT", "cannot save the font choices to %s; they are chosen again next time", file_.c_str());
        saveLogged_ = true;
    }
}

}  // namespace rv
