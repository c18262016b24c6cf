// The game in a real window on an X display: it opens, takes a key press from the window system
// (F11 turns fullscreen, so the screenshot then has the display's size), follows a resize to a
// portrait window, and draws pictures that are not blank. Without DISPLAY it starts its own Xvfb;
// without Xvfb or xdotool it is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/Fixtures.h"

extern char** environ;

namespace rv {
namespace {

constexpr int kDisplayWidth = 1024, kDisplayHeight = 600;

std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        const std::string cand = p.substr(start, end - start) + "/" + name;
        if (::access(cand.c_str(), X_OK) == 0) return cand;
        start = end + 1;
    }
    return {};
}

// Starts a program with the current environment changed by `set` (NAME=value) and without `unset`.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& set,
            const std::vector<std::string>& unset, const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string name = kv.substr(0, kv.find('='));
        bool drop = false;
        for (const auto& u : unset) drop |= name == u;
        for (const auto& s : set) drop |= name == s.substr(0, s.find('='));
        if (!drop) env.push_back(kv);
    }
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, a[0], actions, nullptr, a.data(), e.data()) != 0) return -1;
    return pid;
}

// Waits up to `seconds` for the process; -1 when it is still running.
int WaitFor(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& set, double seconds) {
    const pid_t pid = Spawn(argv, set, {});
    if (pid < 0) return -2;
    const int rc = WaitFor(pid, seconds);
    if (rc == -1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return rc;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xdotool = FindProgram("xdotool");
        if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
        const char* d = std::getenv("DISPLAY");
        if (d && *d) {
            display = d;
            return;
        }
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "no display and no Xvfb";
        // Xvfb picks a free display itself and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string geometry = std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24";
        xvfbPid = Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", geometry, "-nolisten", "tcp"}, {},
                        {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        ASSERT_GT(xvfbPid, 0);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
        ownDisplay = true;
    }
    void TearDown() override {
        if (xvfbPid > 0) {
            ::kill(xvfbPid, SIGTERM);
            if (WaitFor(xvfbPid, 5) == -1) {
                ::kill(xvfbPid, SIGKILL);
                ::waitpid(xvfbPid, nullptr, 0);
            }
        }
    }
    TexturePtr Play(const std::vector<std::string>& actions);
    test::TempDir dir;
    std::string xdotool, display;
    bool ownDisplay = false;
    pid_t xvfbPid = -1;
};

// Runs the game in a 640x360 window for five seconds, does `actions` to its window with xdotool
// (after "search --sync ... " has found it: %1 names the window), and returns the last frame.
TexturePtr RealWindowTest::Play(const std::vector<std::string>& actions) {
    const std::string shot = dir.path() + "/window.png";
    const pid_t game = Spawn({ROVANTA_APP_PATH, "--window", "640x360", "--frames", "300", "--data-dir",
                              dir.path() + "/data", "--screenshot", shot},
                             {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"});
    EXPECT_GT(game, 0);
    if (game <= 0) return nullptr;
    // xdotool's --sync waits until the window exists; timeout keeps a broken start from hanging.
    const std::string timeoutProg = FindProgram("timeout");
    std::vector<std::string> cmd = {timeoutProg,     "10",     xdotool,    "search", "--sync",
                                    "--onlyvisible", "--name", "^Rovanta$"};
    cmd.insert(cmd.end(), actions.begin(), actions.end());
    EXPECT_EQ(RunProgram(cmd, {"DISPLAY=" + display}, 15), 0) << "xdotool could not reach the window";
    const int rc = WaitFor(game, 30);
    if (rc == -1) {
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
    }
    EXPECT_EQ(rc, 0) << "the game did not end cleanly";
    return Texture::FromFile(shot);
}

// Not blank: every pixel drawn (opaque) and more than one colour on the screen.
void ExpectAPicture(const Texture& picture) {
    const std::vector<uint32_t>& px = picture.Pixels();
    bool opaque = true, uniform = true;
    for (uint32_t p : px) {
        opaque &= (p >> 24) == 255;
        uniform &= p == px[0];
    }
    EXPECT_TRUE(opaque);
    EXPECT_FALSE(uniform) << "the window shows one plain colour";
}

TEST_F(RealWindowTest, F11FromTheWindowSystemTurnsFullscreen) {
    TexturePtr picture = Play({"windowfocus", "--sync", "%1", "key", "F11"});
    ASSERT_NE(picture, nullptr);
    if (ownDisplay) {
        // Fullscreen on our own display: the key went through the window system to the game.
        EXPECT_EQ(picture->width(), kDisplayWidth);
        EXPECT_EQ(picture->height(), kDisplayHeight);
    }
    ExpectAPicture(*picture);
}

TEST_F(RealWindowTest, ResizedToPortraitDrawsAtTheNewSize) {
    TexturePtr picture = Play({"windowsize", "--sync", "%1", "360", "640"});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 360);
    EXPECT_EQ(picture->height(), 640);
    ExpectAPicture(*picture);
}

}  // namespace
}  // namespace rv
