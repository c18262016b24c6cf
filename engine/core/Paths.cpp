#include "engine/core/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace rv::paths {
namespace {
std::string gAssetRoot = "assets";
std::string gDataDir;
}  // namespace

const std::string& AssetRoot() { return gAssetRoot; }
void SetAssetRoot(std::string dir) { gAssetRoot = std::move(dir); }

std::string DefaultDataDir(std::string* note) {
    std::string passed;
    auto say = [&](const std::string& what) { passed += (passed.empty() ? "" : "; ") + what; };
    auto done = [&](const std::string& dir) {
        if (note) *note = passed.empty() ? std::string() : passed + "; the data goes to " + dir;
        return dir;
    };
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return done(std::string(xdg) + "/rovanta");
    if (xdg && *xdg) say(std::string("XDG_DATA_HOME is not an absolute path (") + xdg + "), so it is ignored");
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return done(std::string(home) + "/.local/share/rovanta");
    say(home && *home ? std::string("HOME is not an absolute path (") + home + ")" : std::string("HOME is not set"));
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return done(std::string(pw->pw_dir) + "/.local/share/rovanta");
    say("the account has no home folder");
    char cwd[PATH_MAX];
    return done(std::string(::getcwd(cwd, sizeof cwd) ? cwd : ".") + "/.local/share/rovanta");
}

const std::string& DataDir() {
    if (gDataDir.empty()) SetDataDir(DefaultDataDir());
    return gDataDir;
}

void SetDataDir(std::string dir) {
    gDataDir = std::move(dir);
    MakeDirs(gDataDir);
}

bool MakeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    std::string part;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                RV_LOG_ERROR("PATHS", "cannot make folder %s: %s", part.c_str(), std::strerror(errno));
                return false;
            }
        }
        if (i < dir.size()) part.push_back(dir[i]);
    }
    return true;
}

std::string DataFile(const std::string& name) { return DataDir() + "/" + name; }

namespace {
// The asset root with its links resolved, remembered for the root it was made from.
const std::string& RealAssetRoot() {
    static std::string forRoot, real;
    if (forRoot != gAssetRoot || real.empty()) {
        forRoot = gAssetRoot;
        char buf[PATH_MAX];
        real = ::realpath(gAssetRoot.c_str(), buf) ? std::string(buf) : std::string();
    }
    return real;
}
}  // namespace

bool ResolveAsset(const std::string& relative, std::string& absoluteOut, bool quiet) {
    absoluteOut.clear();
    auto refuse = [&](const char* why) {
        if (!quiet) RV_LOG_WARN("ASSETS", "no resource for \"%s\": %s", relative.c_str(), why);
        return false;
    };
    if (relative.empty()) return refuse("empty path");
    if (relative.front() == '/') return refuse("absolute paths are not resources");
    if (relative.find('\0') != std::string::npos) return refuse("bad path");
    for (size_t start = 0; start <= relative.size();) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0) return refuse("leaves the asset folder");
        start = end + 1;
    }
    const std::string& root = RealAssetRoot();
    if (root.empty()) return refuse("the asset folder does not exist");
    char buf[PATH_MAX];
    if (!::realpath((root + "/" + relative).c_str(), buf)) return refuse("no such file");
    const std::string real(buf);
    // A link inside the folder may still point out of it.
    if (real.size() <= root.size() || real.compare(0, root.size(), root) != 0 || real[root.size()] != '/')
        return refuse("leaves the asset folder");
    struct stat st;
    if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return refuse("not a file");
    absoluteOut = real;
    return true;
}

}  // namespace rv::paths
