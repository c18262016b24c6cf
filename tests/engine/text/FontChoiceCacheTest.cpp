// The fonts the system chose are remembered in the data folder: a later start takes them without
// asking the system, and only while the system's fonts, their settings and the chosen files are as
// they were. A missing, damaged or stale file costs a fresh choice, never a wrong font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/text/FontRegistry.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

namespace fs = std::filesystem;
using S = TextScript;

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

class FontChoiceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetEchoToStderr(false);
        log::ResetProblemCount();
        fs::create_directories(system());
        fs::create_directories(settings());
        Write(settings() + "/fonts.conf", "<fontconfig/>");
        file = dir.path() + "/font-choices.txt";
    }
    void TearDown() override { log::SetEchoToStderr(true); }

    // Stand-ins for the system's font folders and settings, which a test cannot change.
    std::string system() const { return dir.path() + "/fonts"; }
    std::string settings() const { return dir.path() + "/fontconfig"; }
    std::vector<FontChoiceCache::Place> Watched() const { return {{system(), false}, {settings(), true}}; }

    // A registry that remembers its choices in the test's file; it chooses what `scripts` need.
    std::unique_ptr<FontRegistry> Start(std::initializer_list<std::pair<S, bool>> scripts = kUsual) {
        auto fonts = std::make_unique<FontRegistry>();
        fonts->RememberChoicesIn(file, Watched());
        for (auto [script, bold] : scripts) fonts->FontFile(script, bold);
        return fonts;
    }
    static std::string Chosen(FontRegistry& fonts, S script, bool bold = false) { return fonts.FontFile(script, bold); }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static constexpr std::initializer_list<std::pair<S, bool>> kUsual = {
        {S::Latin, false}, {S::Latin, true}, {S::Arabic, false}, {S::Han, false}, {S::Han, true}};
    test::TempDir dir;
    std::string file;
    FontRegistry plain;  // the system asked every time: what every choice must match
};

TEST_F(FontChoiceCacheTest, TheFirstStartAsksAndLaterStartsTakeTheSameFontsWithoutAsking) {
    auto first = Start();
    EXPECT_EQ(first->FreshLookups(), int(kUsual.size()));
    ASSERT_TRUE(fs::exists(file));

    for (int start = 0; start < 2; ++start) {
        auto later = Start();
        EXPECT_EQ(later->FreshLookups(), 0) << "start " << start;
        for (auto [script, bold] : kUsual) {
            EXPECT_EQ(Chosen(*later, script, bold), Chosen(plain, script, bold)) << text::ScriptName(script) << bold;
            EXPECT_NE(later->Get(script, 24, bold), nullptr) << text::ScriptName(script);
        }
    }
    // A script not needed before is asked for once, and remembered beside the others.
    auto wider = Start({{S::Devanagari, false}});
    EXPECT_EQ(wider->FreshLookups(), 1);
    EXPECT_EQ(Chosen(*wider, S::Devanagari), Chosen(plain, S::Devanagari));
    EXPECT_EQ(Start({{S::Devanagari, false}, {S::Latin, false}})->FreshLookups(), 0);
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(FontChoiceCacheTest, AChangeToTheSystemsFontsOrSettingsMakesEveryChoiceAfresh) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"a font folder added", [&] { fs::create_directories(system() + "/truetype/newfont"); }},
        {"a font folder removed", [&] { fs::remove_all(system() + "/truetype/newfont"); }},
        {"a settings file edited",
         [&] { Write(settings() + "/fonts.conf", "<fontconfig><dir>/x</dir></fontconfig>"); }},
        {"a settings file added", [&] { Write(settings() + "/50-user.conf", "<fontconfig/>"); }},
        {"another language", [&] { setenv("LANG", "ar_EG.UTF-8", 1); }},
    };
    const char* lang = std::getenv("LANG");
    const std::string langBefore = lang ? lang : "";
    Start();
    for (const Change& c : changes) {
        c.apply();
        auto after = Start();
        EXPECT_EQ(after->FreshLookups(), int(kUsual.size())) << c.what;
        EXPECT_EQ(Chosen(*after, S::Latin), Chosen(plain, S::Latin)) << c.what;
        EXPECT_EQ(Start()->FreshLookups(), 0) << c.what << ": the fresh choices are remembered";
    }
    if (lang)
        setenv("LANG", langBefore.c_str(), 1);
    else
        unsetenv("LANG");
    EXPECT_EQ(log::ProblemCount(), 0) << "a changed system is no fault";
}

TEST_F(FontChoiceCacheTest, ARememberedFileIsTakenOnlyWhileItIsTheSameFileAndHoldsTheLetters) {
    const std::string copy = dir.path() + "/NotoSans-Regular.ttf";
    struct Case {
        const char* what;
        std::function<void()> apply;
        bool taken;
    } cases[] = {
        {"unchanged", [] {}, true},
        {"updated", [&] { std::ofstream(copy, std::ios::binary | std::ios::app) << "update"; }, false},
        {"removed", [&] { fs::remove(copy); }, false},
    };
    for (const Case& c : cases) {
        fs::copy_file(kLatinFont, copy, fs::copy_options::overwrite_existing);
        {
            // An earlier start chose the copy for Latin, and (wrongly) for Arabic too.
            auto earlier = Start({});
            earlier->Choices()->Put(S::Latin, false, {copy, false});
            earlier->Choices()->Put(S::Arabic, false, {copy, false});
        }
        log::ResetProblemCount();
        c.apply();
        auto later = Start({{S::Latin, false}, {S::Arabic, false}});
        EXPECT_EQ(Chosen(*later, S::Latin), c.taken ? copy : Chosen(plain, S::Latin)) << c.what;
        EXPECT_EQ(Chosen(*later, S::Arabic), Chosen(plain, S::Arabic)) << c.what << ": it lacks the Arabic letters";
        EXPECT_EQ(later->FreshLookups(), c.taken ? 1 : 2) << c.what;
        // A changed or missing file is chosen afresh quietly; a font without the letters is a fault.
        EXPECT_EQ(log::ProblemCount(), c.taken ? 1 : 0) << c.what;
        EXPECT_NE(later->Get(S::Arabic, 24), nullptr);
    }
}

TEST_F(FontChoiceCacheTest, AMissingOrDamagedFileIsLoggedAndTheFontsAreChosenAfresh) {
    Start();
    const std::string good = Read(file);
    ASSERT_NE(good.find("sum "), std::string::npos);
    std::string edited = good;
    edited[edited.find("/usr/share") + 1] = 'v';  // a path changed by hand: the sum no longer matches
    struct Damage {
        const char* what;
        std::string text;
        bool logged;
    } damages[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"not text", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), true},
        {"cut short", good.substr(0, good.find("sum ")), true},
        {"edited", edited, true},
        {"an unreadable line", "rovanta font choices 1\nkey 0\n9 9 x\nsum 0\n", true},
        {"far too large", good + std::string(100000, '#'), true},
    };
    for (const Damage& d : damages) {
        log::ResetProblemCount();
        fs::remove(file);
        if (std::string(d.what) != "missing") Write(file, d.text);
        auto after = Start();
        EXPECT_EQ(after->FreshLookups(), int(kUsual.size())) << d.what;
        for (auto [script, bold] : kUsual)
            EXPECT_EQ(Chosen(*after, script, bold), Chosen(plain, script, bold)) << d.what;
        EXPECT_EQ(log::ProblemCount() > 0, d.logged) << d.what;
        EXPECT_EQ(Read(file), good) << d.what << ": written afresh";
        EXPECT_EQ(Start()->FreshLookups(), 0) << d.what;
    }

    // A file that cannot be kept (a folder stands in its place) still gives the right fonts.
    fs::remove(file);
    fs::create_directories(file);
    log::ResetProblemCount();
    auto unkept = Start();
    EXPECT_EQ(Chosen(*unkept, S::Latin), Chosen(plain, S::Latin));
    EXPECT_GT(log::ProblemCount(), 0);
}

}  // namespace
}  // namespace rv
