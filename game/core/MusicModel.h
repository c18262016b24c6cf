#pragma once
// One music track of the catalogue.
#include <cstdint>
#include <string>

namespace rovanta {

struct MusicModel {
    /// Not numbered.
    int32_t number = 0;
    std::string key;
    /// Coins.
    int32_t price = 0;
    std::string song;
    std::string author;
    bool purchased = false;
};

}  // namespace rovanta
