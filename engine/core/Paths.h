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
/// $XDG_DATA_HOME/rovanta, or ~/.local/share/rovanta. A relative XDG_DATA_HOME is ignored (as the
/// XDG rules say), and an unset or relative HOME gives way to the account's home folder; only when
/// there is none does the data go under the current folder. When anything was passed over, `note`
/// (if given) says what and where the data goes instead.
std::string DefaultDataDir(std::string* note = nullptr);
/// Makes a folder and its parents, readable by the owner only. False on failure (logged).
bool MakeDirs(const std::string& dir);
/// DataDir() + "/" + name.
std::string DataFile(const std::string& name);
/// The file of a packaged resource: `relative` to the asset root, with no absolute path, no ".."
/// and no link that leads out of the root. False when it would leave the root or names no file;
/// then one log line ("ASSETS") unless `quiet` (a caller trying several names).
bool ResolveAsset(const std::string& relative, std::string& absoluteOut, bool quiet = false);

}  // namespace rv::paths
