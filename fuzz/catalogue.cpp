// A shop list (skins, facts: three fields; music: four) as the game reads it.
#include "fuzz/FuzzSupport.h"
#include "game/core/catalogue/Catalogues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rovanta::fuzz::QuietLog();
    const auto lines = rovanta::fuzz::Lines(data, size);
    for (size_t fields : {3u, 4u}) {
        for (const auto& line : rovanta::catalogue::ParseCatalogueLines(lines, fields, "Shop Scene/fuzz")) {
            if (line.fields.size() < fields || line.lineNumber < 1 || size_t(line.lineNumber) > lines.size())
                __builtin_trap();
        }
    }
    return 0;
}
