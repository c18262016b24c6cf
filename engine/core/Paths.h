#pragma once
// Where the game's files live: the packaged asset root and the player's data folder.
#include <string>

namespace rv::paths {

/// The folder resources are loaded from (sprites, sounds, texts).
const std::string& AssetRoot();
void SetAssetRoot(std::string dir);
/// The folder for progress, logs and analytics; made (owner-only) on first use.
const std::string& DataDir();
void SetDataDir(std::string dir);
/// $XDG_DATA_HOME/rovanta, or ~/.local/share/rovanta.
std::string DefaultDataDir();
/// Makes a folder and its parents, readable by the owner only. False on failure (logged).
bool MakeDirs(const std::string& dir);
/// DataDir() + "/" + name.
std::string DataFile(const std::string& name);

}  // namespace rv::paths
