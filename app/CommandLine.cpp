#include "app/CommandLine.h"

#include <cstdlib>
#include <cstring>

namespace rovanta {

const char* UsageText() {
    return "usage: rovanta [options]\n"
           "  --scene NAME                 start directly in a scene, with a new game requested\n"
           "  --headless                   no window and no sound device\n"
           "  --frames N                   stop after N frames\n"
           "  --seed S                     seed the random numbers\n"
           "  --autopilot                  the built-in player plays (and replays after each game over)\n"
           "  --platform desktop|android|ios  take that platform's paths\n"
           "  --data-dir DIR               where progress, logs and analytics live\n"
           "  --window WxH                 window size in pixels (default 1280x720)\n"
           "  --screenshot FILE            save the last frame as PNG at exit (works headless)\n"
           "  --stats                      at exit print one JSON line of figures\n"
           "  --offline                    the leaderboard service cannot sign in\n"
           "  --assets DIR                 load packaged resources from DIR\n"
           "  --version                    print the version and exit\n"
           "  --help, -h                   print this help and exit\n";
}

namespace {
bool ParseLong(const char* s, long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno || *end) return false;
    out = v;
    return true;
}
}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.run.headless = true;
        } else if (a == "--stats") {
            out.run.stats = true;
        } else if (a == "--autopilot") {
            out.autopilot = true;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return false;
            out.scene = v;
        } else if (a == "--frames") {
            long n;
            if (!ParseLong(value("--frames"), n) || n < 0) {
                if (error.empty()) error = "--frames needs a whole number of frames";
                return false;
            }
            out.run.frames = n;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            char* end = nullptr;
            if (!v || !*v || (out.seed = std::strtoull(v, &end, 10), *end)) {
                if (error.empty()) error = "--seed needs a whole number";
                return false;
            }
            out.hasSeed = true;
        } else if (a == "--platform") {
            const char* v = value("--platform");
            if (!v || !rv::Input::ParsePlatform(v, out.platform)) {
                if (error.empty()) error = "--platform is desktop, android or ios";
                return false;
            }
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            out.dataDir = v;
        } else if (a == "--assets") {
            const char* v = value("--assets");
            if (!v) return false;
            out.assetDir = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            out.run.screenshot = v;
        } else if (a == "--window") {
            const char* v = value("--window");
            int w = 0, h = 0;
            char x = 0;
            if (!v || std::sscanf(v, "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
                w > 16384 || h > 16384) {
                if (error.empty()) error = "--window is WIDTHxHEIGHT in pixels, e.g. 1280x720";
                return false;
            }
            out.run.windowWidth = w;
            out.run.windowHeight = h;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace rovanta
