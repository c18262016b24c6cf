#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace rv::log {
namespace {
FILE* gFile = nullptr;
bool gEcho = true;
std::atomic<int> gProblems{0};
// Lines may come from a helper thread (start-up decoding pictures, the mixer): one line at a time.
std::mutex gWriting;
Level gMin = [] {
    const char* d = std::getenv("ROVANTA_DEBUG");
    return d && *d == '1' ? Level::Debug : Level::Info;
}();

const char* LevelName(Level l) {
    switch (l) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "";
}
}  // namespace

void SetFile(const std::string& path) {
    std::lock_guard<std::mutex> hold(gWriting);
    if (gFile) {
        std::fclose(gFile);
        gFile = nullptr;
    }
    if (path.empty()) return;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0 || !(gFile = ::fdopen(fd, "a"))) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "[error] LOG: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    }
}

void SetMinLevel(Level level) { gMin = level; }
void SetEchoToStderr(bool echo) { gEcho = echo; }
int ProblemCount() { return gProblems; }
void ResetProblemCount() { gProblems = 0; }

void WriteV(Level level, const char* module, const char* fmt, va_list args) {
    if (level < gMin) return;
    if (level >= Level::Warning) ++gProblems;
    char raw[1024];
    std::vsnprintf(raw, sizeof raw, fmt, args);
    // Lines often quote outside text (a damaged catalogue line, a stored value): its control bytes
    // are written as \xNN, so none reaches a terminal as a command or splits the log's lines.
    char msg[sizeof raw * 4];
    size_t n = 0;
    for (const char* p = raw; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7f) {
            n += size_t(std::snprintf(msg + n, sizeof msg - n, "\\x%02X", c));
        } else {
            msg[n++] = char(c);
        }
    }
    msg[n] = '\0';
    std::lock_guard<std::mutex> hold(gWriting);
    if (gEcho) std::fprintf(stderr, "[%s] %s: %s\n", LevelName(level), module, msg);
    if (gFile) {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        std::fprintf(gFile, "%lld.%03lld [%s] %s: %s\n", (long long)(ms / 1000), (long long)(ms % 1000),
                     LevelName(level), module, msg);
        std::fflush(gFile);
    }
}

void Write(Level level, const char* module, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    WriteV(level, module, fmt, args);
    va_end(args);
}

}  // namespace rv::log

// The leak checker of sanitizer builds reads these: the display, font and audio stacks keep a few
// allocations for the life of the process, which are theirs, not ours. Every binary that logs (all
// of them) carries the list, so tests and the game alike need no environment to pass.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:swrast_dri\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n"
           "leak:libSDL2\n"
           "leak:libpulse\n"
           "leak:libasound\n";
}
