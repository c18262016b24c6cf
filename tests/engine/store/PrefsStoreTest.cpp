#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/ScoreTable.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetEchoToStderr(std::getenv("ROVANTA_TEST_LOG") != nullptr);
        log::ResetProblemCount();
        path = dir.path() + "/prefs.sqlite";
    }
    // Files beside the store whose names start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
        return out;
    }
    static std::string ReadAll(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs SQL on a connection of its own, as another program would.
    static void RawSql(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    test::TempDir dir;
    std::string path;
};

TEST_F(Store, AbsentKeysReadAsTheirDefaults) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("CoinsCountKey"), 0);
    EXPECT_EQ(s.GetInt("CoinsCountKey", 7), 7);
    EXPECT_EQ(s.GetString("LastSelectedSkinKey"), "");
    EXPECT_EQ(s.GetString("LastSelectedSkinKey", "x"), "x");
    EXPECT_FALSE(s.HasKey("CoinsCountKey"));
    // A key holds one kind of value: reading it as the other kind gives the default.
    s.SetString("name", "12");
    s.SetInt("count", 12);
    EXPECT_EQ(s.GetInt("name", -1), -1);
    EXPECT_EQ(s.GetString("count", "none"), "none");
}

TEST_F(Store, ValuesSurviveAReopen) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("max", INT32_MAX);
        s.SetInt("min", INT32_MIN);
        s.SetInt("zero", 0);
        s.SetString("text", "Українська 中文 العربية");
        s.SetString("empty", "");
        s.SetInt("overwritten", 1);
        s.SetInt("overwritten", 2);
        s.Save();
    }
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("max"), INT32_MAX);
    EXPECT_EQ(s.GetInt("min"), INT32_MIN);
    EXPECT_TRUE(s.HasKey("zero"));
    EXPECT_EQ(s.GetString("text"), "Українська 中文 العربية");
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_EQ(s.GetInt("overwritten"), 2);
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(Store, ASaveIsSeenByAnotherConnectionAtOnce) {
    PrefsStore writer;
    ASSERT_TRUE(writer.Open(path));
    writer.SetInt("CoinsCountKey", 40);
    writer.Save();
    writer.SetInt("CoinsCountKey", 41);  // not saved yet

    PrefsStore reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.GetInt("CoinsCountKey"), 40);
    EXPECT_EQ(writer.GetInt("CoinsCountKey"), 41);  // the writer reads its own pending write
    writer.Save();
    // A store keeps what it has read in memory, so a fresh connection shows the second save.
    PrefsStore later;
    ASSERT_TRUE(later.Open(path));
    EXPECT_EQ(later.GetInt("CoinsCountKey"), 41);
}

TEST_F(Store, ReadsComeFromMemoryAndFollowEveryWrite) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("CoinsCountKey"), 0);  // an absent key is remembered as absent
    EXPECT_FALSE(s.HasKey("CoinsCountKey"));
    s.SetInt("CoinsCountKey", 7);
    EXPECT_EQ(s.GetInt("CoinsCountKey"), 7);
    EXPECT_EQ(s.GetString("CoinsCountKey", "none"), "none");  // an integer is no text
    s.SetString("LastSelectedLanguageKey", "FR");
    s.DeleteKey("CoinsCountKey");
    EXPECT_FALSE(s.HasKey("CoinsCountKey"));
    EXPECT_EQ(s.GetInt("CoinsCountKey", -1), -1);
    s.DeleteAll();
    EXPECT_EQ(s.GetString("LastSelectedLanguageKey"), "");
    s.SetString("LastSelectedLanguageKey", "UK");
    s.Save();
    s.Close();
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("LastSelectedLanguageKey"), "UK");
}

TEST_F(Store, KeysAndValuesAreDataNeverStatements) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    const std::string hostile = "x'); DELETE FROM prefs; --";
    s.SetInt("kept", 5);
    s.SetString(hostile, hostile);
    s.SetInt("a\"b", 3);
    s.Save();
    EXPECT_EQ(s.GetString(hostile), hostile);
    EXPECT_EQ(s.GetInt("a\"b"), 3);
    EXPECT_EQ(s.GetInt("kept"), 5);
    s.DeleteKey(hostile);
    EXPECT_FALSE(s.HasKey(hostile));
    EXPECT_EQ(s.GetInt("kept"), 5);
}

TEST_F(Store, DeleteAllStartsAfreshAndIsDurable) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("a", 1);
        s.SetString("b", "two");
        s.Save();
        s.DeleteAll();
        s.Save();
        EXPECT_FALSE(s.HasKey("a"));
    }
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
}

TEST_F(Store, FilesAreTheOwnersOnly) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("a", 1);
    s.Save();
    for (const std::string& f : FilesStartingWith("prefs.sqlite")) {
        struct stat st;
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
}

// Each way a file can be something other than our store: it is moved aside with one log line and
// the game goes on with a fresh store that works and persists.
TEST_F(Store, ADamagedFileIsMovedAsideAndTheStoreStartsAfresh) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string(5000, '\x5a'); }},
        {"truncated database",
         [](const std::string& f) {
             {
                 PrefsStore s;
                 s.Open(f);
                 for (int i = 0; i < 500; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
                 s.Close();
             }
             fs::resize_file(f, 4096 + 100);
         }},
        {"another program's database",
         [](const std::string& f) { RawSql(f, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('hi');"); }},
        {"preference table of another layout",
         [](const std::string& f) { RawSql(f, "CREATE TABLE prefs (name TEXT, n INTEGER); PRAGMA user_version = 1;"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        c.spoil(path);
        const std::string before = ReadAll(path);
        log::ResetProblemCount();

        {
            PrefsStore s;
            EXPECT_TRUE(s.Open(path));
            EXPECT_EQ(log::ProblemCount(), 1);
            EXPECT_FALSE(s.HasKey("key1"));
            s.SetInt("CoinsCountKey", 9);
            s.Save();
        }
        const auto aside = FilesStartingWith("prefs.sqlite.damaged-");
        ASSERT_FALSE(aside.empty());
        std::string kept;
        for (auto& f : aside)
            if (f.find("-wal") == std::string::npos) kept = ReadAll(f);
        EXPECT_TRUE(kept == before) << "the player's old file is kept for a look, untouched";

        PrefsStore again;
        EXPECT_TRUE(again.Open(path));
        EXPECT_EQ(again.GetInt("CoinsCountKey"), 9);
        EXPECT_EQ(log::ProblemCount(), 1);
    }
}

TEST_F(Store, AFolderThatTakesNoFileGivesAStoreForThisRunOnly) {
    PrefsStore s;
    EXPECT_FALSE(s.Open(dir.path() + "/no/such/folder/prefs.sqlite"));
    EXPECT_GE(log::ProblemCount(), 1);
    s.SetInt("CoinsCountKey", 3);
    s.Save();
    EXPECT_EQ(s.GetInt("CoinsCountKey"), 3);
}

TEST_F(Store, ScoresKeepTheHighestApartFromThePreferences) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(path));
        ScoreTable t(s, "leaderboard");
        EXPECT_FALSE(t.Get("drive").has_value());
        EXPECT_TRUE(t.ReportHighest("drive", 10));
        EXPECT_TRUE(t.ReportHighest("drive", 4));
        EXPECT_TRUE(t.ReportHighest("ferry", int64_t(1) << 40));
        EXPECT_EQ(t.Get("drive"), 10);
        // The preference key space does not see the table, and clearing preferences keeps it.
        s.SetInt("drive", 1);
        s.DeleteAll();
        s.Save();
        EXPECT_EQ(t.Get("drive"), 10);
    }
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    ScoreTable t(s, "leaderboard");
    const auto all = t.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::pair<std::string, int64_t>{"drive", 10}));
    EXPECT_EQ(all[1], (std::pair<std::string, int64_t>{"ferry", int64_t(1) << 40}));
    EXPECT_FALSE(s.HasKey("drive"));
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(Store, TheProcessStoreOpensWhereItIsPointed) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetString("PreviousSceneKey", "MainScene");
    Prefs::Save();
    Prefs::Close();
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("PreviousSceneKey"), "MainScene");
}

TEST_F(Store, TheProcessStoreFollowsTheDataFolder) {
    Prefs::Close();
    const std::string first = dir.path() + "/first", second = dir.path() + "/second";
    paths::SetDataDir(first);
    Prefs::SetInt("CoinsCountKey", 5);
    Prefs::Save();
    paths::SetDataDir(second);
    EXPECT_EQ(Prefs::GetInt("CoinsCountKey"), 0);
    paths::SetDataDir(first);
    EXPECT_EQ(Prefs::GetInt("CoinsCountKey"), 5);
    EXPECT_TRUE(fs::exists(first + "/prefs.sqlite"));
    EXPECT_TRUE(fs::exists(second + "/prefs.sqlite"));
    Prefs::Close();
}

}  // namespace
}  // namespace rv
