#pragma once
// One did-you-know fact of the shop's catalogue. The shop shows the localized text of its key.
#include <cstdint>
#include <string>

namespace rovanta {

struct FactModel {
    /// Line of the fact in the catalogue, counting from 1 ("Fact #3").
    int32_t number = 0;
    std::string key;
    /// Coins.
    int32_t price = 0;
    /// The catalogue's own wording; the shop shows the localized text of `key` instead.
    std::string text;
    bool purchased = false;
};

}  // namespace rovanta
