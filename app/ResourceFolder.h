#pragma once
// Where the game's packaged resources are, found from the game's own binary.
#include <filesystem>
#include <string>

namespace rovanta {

/// The resource folder for the binary at `exe`: `installedRelative` from its folder (an installed
/// game: bin/rovanta -> ../share/rovanta), else ../assets from its folder (a build: build/app/rovanta
/// -> build/assets). A folder counts when it holds the texts (Localization/). Empty when neither
/// does; `searched` then lists the places looked at, for the message.
std::string FindResourceFolder(const std::filesystem::path& exe, const std::filesystem::path& installedRelative,
                               std::string& searched);

}  // namespace rovanta
