#pragma once
// What every fuzz target shares: the log kept quiet (a reader's complaints about bad input are
// expected by the million), and the input split into lines as a packaged text is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace rovanta::fuzz {

inline void QuietLog() {
    static const bool once = [] {
        rv::log::SetEchoToStderr(false);
        return true;
    }();
    (void)once;
}

inline std::vector<std::string> Lines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        if (feed == std::string::npos) {
            lines.emplace_back(text, start);
            return lines;
        }
        lines.emplace_back(text, start, feed - start);
        start = feed + 1;
    }
}

}  // namespace rovanta::fuzz
