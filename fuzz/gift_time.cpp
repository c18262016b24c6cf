// A stored gift time: what parses must print back as the same text.
#include <cstdio>
#include <ctime>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/core/progress/ProgressStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rovanta::fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto seconds = rovanta::progress::ParseGiftTime(text);
    if (!seconds) return 0;
    const std::time_t t = std::time_t(*seconds);
    std::tm tm{};
    if (!::gmtime_r(&t, &tm)) __builtin_trap();
    char back[64];
    std::snprintf(back, sizeof back, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (text != back) __builtin_trap();
    return 0;
}
