#pragma once
// The shop's catalogues: skins, facts and music read from their packaged lists on every call, each
// item marked bought or not from the progress store, and the counts and the badge the menus show.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/FactModel.h"
#include "game/core/MusicModel.h"
#include "game/core/SkinModel.h"

namespace rovanta::catalogue {

/// One well-formed line of a list: its fields as they stand ("|" between them), the price (the
/// second field) and its line number from 1. The fields point into the line they came from.
struct CatalogueLine {
    std::vector<std::string_view> fields;
    int32_t price = 0;
    int32_t lineNumber = 0;
};
/// The well-formed lines of a list among `lines`, each with at least `fieldCount` fields; every
/// other line but an empty one is left out with one log line (once a run). `path` names the list.
std::vector<CatalogueLine> ParseCatalogueLines(const std::vector<std::string>& lines, size_t fieldCount,
                                               const char* path);
/// The packaged text at `filePath` split at every line feed; none when it does not exist.
std::optional<std::vector<std::string>> LoadTextLinesFromFile(const std::string& filePath);
std::vector<SkinModel> GetAllSkinModels();
std::vector<FactModel> GetAllFactModels();
std::vector<MusicModel> GetAllMusicModels();
/// A skin key picked at random among the bought ones, never the last one picked while another exists.
std::string GetRandomSkin();
void UpdateUnlockedSkinsCount();
int GetUnlockedMusicCount();
void UpdateUnlockedFactsCount();
/// Whether anything in the shop is affordable with the present balance (the menus' badge).
void UpdateIsAbilityToBuySomething();

}  // namespace rovanta::catalogue
