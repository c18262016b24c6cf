// The shop's catalogues: skins, facts and music read from their packaged lists on every call, each
// item marked bought or not from the progress store, and the counts and the badge the menus show.
//
// A list holds one item per line, fields split at "|" and taken as they stand. A line with too few
// fields or a price that is not a whole number is left out with one log line, so a damaged list
// costs the player that one item rather than the shop.
#include "game/core/catalogue/Catalogues.h"

#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/core/Constants.h"
#include "game/core/FactModel.h"
#include "game/core/MusicModel.h"
#include "game/core/SkinModel.h"
#include "game/core/Utilities.h"

namespace rovanta::catalogue {

namespace {

constexpr const char* kSkinsPath = "Shop Scene/skins";
constexpr const char* kFactsPath = "Shop Scene/didyouknow";
constexpr const char* kMusicPath = "Shop Scene/music";
constexpr const char* kSkinPreviewFolder = "Shop Scene/Skin Previews/";

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
}

// A decimal integer with an optional sign and spaces around it; none for anything else
// (also for a number that does not fit in 32 bits).
std::optional<int32_t> ParsePrice(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Each fault of a list is reported once per run of the game, not on every visit to the shop.
bool FirstReport(const char* path, size_t lineNumber, std::string_view line) {
    static std::set<std::string> reported;
    std::string id = rv::paths::AssetRoot() + '\n' + path + '\n' + std::to_string(lineNumber) + '\n' +
                     std::string(line);
    return reported.insert(std::move(id)).second;
}

void WarnSkippedLine(const char* path, size_t lineNumber, std::string_view line, const char* why) {
    if (!FirstReport(path, lineNumber, line)) return;
    RV_LOG_WARN("CATALOGUE", "%s line %zu skipped (%s): \"%.*s\"", path, lineNumber, why, int(line.size()),
                line.data());
}

// Calls make(fields, price, lineNumber) for every well-formed line of the list at `path`.
template <typename Make>
void ReadCatalogue(const char* path, size_t fieldCount, Make make) {
    const auto lines = Utilities::LoadTextLinesFromFile(path);
    if (!lines) {
        if (FirstReport(path, 0, {})) RV_LOG_WARN("CATALOGUE", "%s is missing; the list is empty", path);
        return;
    }
    for (const CatalogueLine& line : ParseCatalogueLines(*lines, fieldCount, path))
        make(line.fields, line.price, line.lineNumber);
}

// True when some item is still locked and costs no more than `balance` coins.
template <typename Model>
bool AnyAffordable(const std::vector<Model>& items, int balance) {
    for (const Model& item : items)
        if (!item.purchased && item.price <= balance) return true;
    return false;
}

}  // namespace

std::vector<CatalogueLine> ParseCatalogueLines(const std::vector<std::string>& lines, size_t fieldCount,
                                               const char* path) {
    std::vector<CatalogueLine> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t lineNumber = i + 1;
        // An empty line (a line feed after the last item) holds no item and harms nothing.
        if (line.empty() || line == "\r") continue;
        auto fields = SplitFields(line);
        if (fields.size() < fieldCount) {
            WarnSkippedLine(path, lineNumber, line, "too few fields");
            continue;
        }
        const auto price = ParsePrice(fields[1]);
        if (!price) {
            WarnSkippedLine(path, lineNumber, line, "the price is not a whole number");
            continue;
        }
        out.push_back({std::move(fields), *price, int32_t(lineNumber)});
    }
    return out;
}

std::optional<std::vector<std::string>> LoadTextLinesFromFile(const std::string& filePath) {
    const std::string* text = rv::Resources::LoadText(filePath);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t feed = text->find('\n', start);
        if (feed == std::string::npos) {
            lines.emplace_back(*text, start);
            return lines;
        }
        lines.emplace_back(*text, start, feed - start);
        start = feed + 1;
    }
}

std::vector<SkinModel> GetAllSkinModels() {
    std::vector<SkinModel> skins;
    ReadCatalogue(kSkinsPath, 3, [&](const std::vector<std::string_view>& fields, int32_t price, int32_t) {
        SkinModel& skin = skins.emplace_back();
        skin.key = fields[0];
        skin.price = price;
        skin.title = fields[2];
        skin.imagePreviewPath = kSkinPreviewFolder + skin.key;
        skin.purchased = progress::IsPurchasedItemWithKey(skin.key);
    });
    return skins;
}

std::vector<FactModel> GetAllFactModels() {
    std::vector<FactModel> facts;
    ReadCatalogue(kFactsPath, 3, [&](const std::vector<std::string_view>& fields, int32_t price, int32_t line) {
        FactModel& fact = facts.emplace_back();
        fact.number = line;
        fact.key = fields[0];
        fact.price = price;
        fact.text = fields[2];
        fact.purchased = progress::IsPurchasedItemWithKey(fact.key);
    });
    return facts;
}

std::vector<MusicModel> GetAllMusicModels() {
    std::vector<MusicModel> tracks;
    ReadCatalogue(kMusicPath, 4, [&](const std::vector<std::string_view>& fields, int32_t price, int32_t) {
        MusicModel& track = tracks.emplace_back();
        track.key = fields[0];
        track.price = price;
        track.song = fields[2];
        track.author = fields[3];
        track.purchased = progress::IsPurchasedItemWithKey(track.key);
    });
    return tracks;
}

std::string GetRandomSkin() {
    std::vector<std::string> owned;
    for (SkinModel& skin : GetAllSkinModels())
        if (skin.purchased) owned.push_back(std::move(skin.key));
    std::string result;
    if (owned.size() < 2) {
        result = Constants::DefaultSkinKey;
    } else {
        // With two or more skins owned the vehicle never wears the same one twice in a row: a pick
        // of the last skin moves on to the next one, and from the end of the list back to the start.
        size_t index = size_t(rv::random::Range(0, int(owned.size())));
        if (Utilities::lastRandomSkinKey && owned[index] == *Utilities::lastRandomSkinKey)
            index = index + 1 < owned.size() ? index + 1 : 0;
        result = owned[index];
    }
    Utilities::lastRandomSkinKey = result;
    return result;
}

void UpdateUnlockedSkinsCount() {
    int count = 0;
    for (const SkinModel& skin : GetAllSkinModels()) count += skin.purchased ? 1 : 0;
    Utilities::lastUnlockedSkinsCount = count;
}

void UpdateUnlockedFactsCount() {
    int count = 0;
    for (const FactModel& fact : GetAllFactModels()) count += fact.purchased ? 1 : 0;
    Utilities::lastUnlockedFactsCount = count;
}

int GetUnlockedMusicCount() {
    int count = 0;
    for (const MusicModel& track : GetAllMusicModels()) count += track.purchased ? 1 : 0;
    return count;
}

void UpdateIsAbilityToBuySomething() {
    // Facts first: they are the cheaper items, so the skins list is rarely read at all. Music has
    // no shop panel, so it never lights the badge.
    Utilities::lastIsAbilityToBuy = false;
    const int balance = progress::GetCoinsCount();
    if (AnyAffordable(GetAllFactModels(), balance)) {
        Utilities::lastIsAbilityToBuy = true;
        return;
    }
    Utilities::lastIsAbilityToBuy = AnyAffordable(GetAllSkinModels(), balance);
}

}  // namespace rovanta::catalogue
