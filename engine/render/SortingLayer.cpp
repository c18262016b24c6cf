#include "engine/render/SortingLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Drawable.h"

namespace rv {
namespace {
constexpr const char* kNames[] = {"Background", "Midground", "Default", "Foreground", "Overlay"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(SortingLayer::Count));
}  // namespace

const char* SortingLayerName(SortingLayer layer) {
    const int i = int(layer);
    return i >= 0 && i < int(SortingLayer::Count) ? kNames[i] : "?";
}

bool ParseSortingLayer(std::string_view name, SortingLayer& out) {
    for (int i = 0; i < int(SortingLayer::Count); ++i)
        if (name == kNames[i]) {
            out = SortingLayer(i);
            return true;
        }
    return false;
}

void Drawable::SetSortingLayer(std::string_view name) {
    if (!ParseSortingLayer(name, sortingLayer))
        RV_LOG_WARN("RENDER", "unknown sorting layer \"%.*s\" on %s; kept %s", int(name.size()), name.data(),
                    gameObject().name().c_str(), SortingLayerName(sortingLayer));
}

}  // namespace rv
