// A language table as the game reads it, plain and as Arabic (which goes through the shaper).
#include "fuzz/FuzzSupport.h"
#include "game/core/localization/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rovanta::fuzz::QuietLog();
    const auto lines = rovanta::fuzz::Lines(data, size);
    const bool arabic = size > 0 && (data[0] & 1);
    const auto table = rovanta::localization::ParseLocalizationTable(lines, arabic, "Localization/fuzz");
    for (const auto& [key, text] : table)
        if (key.size() > size || (!arabic && text.size() > size)) __builtin_trap();  // entries come from the input
    return 0;
}
