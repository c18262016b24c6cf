#pragma once
// One vehicle skin of the shop's catalogue. Its key names the skin everywhere: the localized title,
// the folder of vehicle sprites, the preview sprite and the bought flag in the progress store.
#include <cstdint>
#include <string>

namespace rovanta {

struct SkinModel {
    /// Not numbered: skins are shown by their title.
    int32_t number = 0;
    std::string key;
    /// Coins.
    int32_t price = 0;
    /// The catalogue's own name of the skin; the shop shows the localized text of `key` instead.
    std::string title;
    /// "Shop Scene/Skin Previews/" + key.
    std::string imagePreviewPath;
    bool purchased = false;
};

}  // namespace rovanta
