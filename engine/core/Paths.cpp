#include "engine/core/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace rv::paths {
namespace {
std::string gAssetRoot = "assets";
std::string gDataDir;
}  // namespace

const std::string& AssetRoot() { return gAssetRoot; }
void SetAssetRoot(std::string dir) { gAssetRoot = std::move(dir); }

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/rovanta";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/rovanta";
}

const std::string& DataDir() {
    if (gDataDir.empty()) SetDataDir(DefaultDataDir());
    return gDataDir;
}

void SetDataDir(std::string dir) {
    gDataDir = std::move(dir);
    MakeDirs(gDataDir);
}

bool MakeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::string part;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                RV_LOG_ERROR("PATHS", "cannot make folder %s: %s", part.c_str(), std::strerror(errno));
                return false;
            }
        }
        if (i < dir.size()) part.push_back(dir[i]);
    }
    return true;
}

std::string DataFile(const std::string& name) { return DataDir() + "/" + name; }

}  // namespace rv::paths
