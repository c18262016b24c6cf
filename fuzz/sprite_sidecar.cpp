// A sprite's .sprite sidecar: whatever it holds, the sprite gets a finite size and place.
#include <cmath>
#include <string_view>

#include "engine/render/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rovanta::fuzz::QuietLog();
    const rv::SpriteInfo info = rv::ParseSpriteSidecar(std::string_view(reinterpret_cast<const char*>(data), size),
                                                       "Demo/fuzz");
    const float values[] = {info.designSize.x, info.designSize.y, info.pixelsPerUnit, info.pivot.x, info.pivot.y};
    for (float v : values)
        if (!std::isfinite(v)) __builtin_trap();
    if (info.pixelsPerUnit <= 0 || info.designSize.x > rv::kMaxSidecarPixels) __builtin_trap();
    return 0;
}
