#include "engine/core/Resources.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace rv {
namespace {
// Keyed by asset root and path, so a test that moves the root never reads another root's text.
// A miss is cached too: the log line is written once per path, not on every frame that asks.
std::unordered_map<std::string, std::optional<std::string>>& Cache() {
    static std::unordered_map<std::string, std::optional<std::string>> cache;
    return cache;
}
}  // namespace

const std::string* Resources::LoadText(const std::string& relative) {
    std::string key = paths::AssetRoot();
    key.push_back('\0');
    key += relative;
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::optional<std::string> text;
        std::string file;
        if (paths::ResolveAsset(relative, file)) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream buf;
            buf << in.rdbuf();
            if (in.good() || in.eof())
                text = std::move(buf).str();
            else
                RV_LOG_WARN("ASSETS", "cannot read \"%s\"", relative.c_str());
        }
        it = cache.emplace(std::move(key), std::move(text)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void Resources::ClearCache() { Cache().clear(); }

}  // namespace rv
