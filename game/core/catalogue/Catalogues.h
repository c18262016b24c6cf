#pragma once
// The shop's catalogues: skins, facts and music read from their packaged lists on every call, each
// item marked bought or not from the progress store, and the counts and the badge the menus show.
#include <optional>
#include <string>
#include <vector>

#include "game/core/FactModel.h"
#include "game/core/MusicModel.h"
#include "game/core/SkinModel.h"

namespace rovanta::catalogue {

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
