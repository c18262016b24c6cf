#include "app/ResourceFolder.h"

namespace rovanta {

std::string FindResourceFolder(const std::filesystem::path& exe, const std::filesystem::path& installedRelative,
                               std::string& searched) {
    namespace fs = std::filesystem;
    const fs::path bin = exe.parent_path();
    searched.clear();
    for (const fs::path& dir : {bin / installedRelative, bin.parent_path() / "assets"}) {
        std::error_code ec;
        const fs::path found = fs::weakly_canonical(dir, ec);
        if (!ec && fs::is_directory(found / "Localization", ec)) return found.string();
        searched += (searched.empty() ? "" : ", ") + dir.lexically_normal().string();
    }
    return {};
}

}  // namespace rovanta
