#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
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
           "  --renderer software|accelerated|auto  how the window draws (default: auto)\n"
           "  --offline                    the leaderboard service cannot sign in\n"
           "  --assets DIR                 load packaged resources from DIR\n"
           "  --version                    print the version and exit\n"
           "  --help, -h                   print this help and exit\n";
}

namespace {
// A whole number written as digits only (no sign, no spaces, nothing after), within `max`.
bool ParseWhole(const char* s, uint64_t max, uint64_t& out) {
    if (!s || !*s) return false;
    uint64_t v = 0;
    for (const char* p = s; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        const uint64_t digit = uint64_t(*p - '0');
        if (v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    out = v;
    return true;
}

// "WIDTHxHEIGHT", digits on both sides of one x, nothing else.
bool ParseSize(const char* s, int& w, int& h) {
    if (!s) return false;
    const char* x = std::strpbrk(s, "xX");
    if (!x) return false;
    const std::string left(s, size_t(x - s));
    uint64_t a = 0, b = 0;
    if (!ParseWhole(left.c_str(), 1u << 20, a) || !ParseWhole(x + 1, 1u << 20, b)) return false;
    w = int(a);
    h = int(b);
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
            uint64_t n = 0;
            if (!ParseWhole(value("--frames"), uint64_t(LONG_MAX), n)) {
                if (error.empty()) error = "--frames needs a whole number of frames";
                return false;
            }
            out.run.frames = long(n);
        } else if (a == "--seed") {
            if (!ParseWhole(value("--seed"), UINT64_MAX, out.seed)) {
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
            out.hasPlatform = true;
        } else if (a == "--renderer") {
            const char* v = value("--renderer");
            const std::string name = v ? v : "";
            if (name == "software") {
                out.run.renderer = rv::RendererChoice::Software;
            } else if (name == "accelerated") {
                out.run.renderer = rv::RendererChoice::Accelerated;
            } else if (name == "auto") {
                out.run.renderer = rv::RendererChoice::Auto;
            } else {
                if (error.empty()) error = "--renderer is software, accelerated or auto";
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
            if (!ParseSize(v, w, h) || w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowWidth ||
                h > kMaxWindowHeight) {
                if (error.empty())
                    error = "--window is WIDTHxHEIGHT in pixels, e.g. 1280x720, from " +
                            std::to_string(kMinWindowSide) + "x" + std::to_string(kMinWindowSide) + " to " +
                            std::to_string(kMaxWindowWidth) + "x" + std::to_string(kMaxWindowHeight);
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

bool CheckPaths(const CommandLine& cl, std::string& error) {
    if (!cl.assetDir.empty()) {
        if (!IsFolder(cl.assetDir)) {
            error = "--assets " + cl.assetDir + ": no such folder";
            return false;
        }
        if (!IsFolder(cl.assetDir + "/Localization")) {
            error = "--assets " + cl.assetDir + ": holds no game resources (no Localization folder)";
            return false;
        }
    }
    if (!cl.run.screenshot.empty()) {
        const std::string& shot = cl.run.screenshot;
        const size_t slash = shot.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : shot.substr(0, slash);
        if (IsFolder(shot) || shot.back() == '/') {
            error = "--screenshot " + shot + ": names a folder, not a file";
            return false;
        }
        if (!IsFolder(folder)) {
            error = "--screenshot " + shot + ": the folder " + folder + " does not exist";
            return false;
        }
    }
    return true;
}

bool CheckDataDir(const std::string& dir, std::string& error) {
    std::string full = dir;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        full = std::string(::getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + dir;
    }
    if (full.size() > kMaxDataDirBytes) {
        error = "the data folder's path is too long for the store (" + std::to_string(full.size()) +
                " bytes; at most " + std::to_string(kMaxDataDirBytes) + "): " + full.substr(0, 80) + "...";
        return false;
    }
    return true;
}

}  // namespace rovanta
