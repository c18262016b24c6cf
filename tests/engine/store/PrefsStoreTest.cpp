#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/RunTable.h"
#include "engine/store/ScoreTable.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

// Root reads and writes files whatever their mode. For the life of this object the file system sees
// this thread as an ordinary user instead, owning the folder, so a read-only mode means what it
// means for a player.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const std::string& dir) {
        if (::geteuid() != 0) return;
        active_ = true;
        for (auto& e : fs::recursive_directory_iterator(dir)) (void)::lchown(e.path().c_str(), kNobody, kNobody);
        (void)::chown(dir.c_str(), kNobody, kNobody);
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
    }
    ~AsOrdinaryUser() {
        if (!active_) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool active_ = false;
};

// A disk with no room left, as the kernel reports it to one process: writes that would make any file
// longer than `bytes` fail (SIGXFSZ ignored, so they fail with an error instead of ending the test).
class NoRoomOnDisk {
public:
    explicit NoRoomOnDisk(rlim_t bytes = 1) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~NoRoomOnDisk() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// Another program holding the store: a connection of its own with an open write transaction (or, with
// `exclusive`, a lock that keeps readers out as well).
class OtherWriter {
public:
    OtherWriter(const std::string& file, bool exclusive) {
        sqlite3_open(file.c_str(), &db_);
        if (exclusive) sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE; UPDATE prefs SET value = value;" : "BEGIN IMMEDIATE",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~OtherWriter() { Release(); }
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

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
    // The integer `key` as another program reads the file (none when absent).
    static std::optional<int64_t> StoredInt(const std::string& file, const char* key) {
        sqlite3* db = nullptr;
        std::optional<int64_t> out;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
                if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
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
         [](const std::string& f) {
             RawSql(f, "CREATE TABLE prefs (name TEXT, n INTEGER); PRAGMA user_version = 1;");
         }},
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

TEST_F(Store, RunsKeepTheBestOfEachIdWithTheirTimes) {
    using Run = RunTable::Run;
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(path));
        RunTable t(s, "runs", 3);
        EXPECT_TRUE(t.Best("drive").empty());  // no table yet
        for (Run r : {Run{5, 100}, Run{9, 200}, Run{5, 50}, Run{1, 300}}) EXPECT_TRUE(t.Add("drive", r.score, r.time));
        t.Add("ferry", 7, 400);
        // Waiting for a save, they already read in order: highest first, the earlier of equal ones.
        EXPECT_EQ(t.Best("drive"), (std::vector<Run>{{9, 200}, {5, 50}, {5, 100}}));
        EXPECT_TRUE(s.Save());
        t.Add("drive", 6, 500);  // saved and unsaved runs read together
        EXPECT_EQ(t.Best("drive"), (std::vector<Run>{{9, 200}, {6, 500}, {5, 50}}));
        s.Save();
    }
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    RunTable t(s, "runs", 3);
    EXPECT_EQ(t.Best("drive"), (std::vector<Run>{{9, 200}, {6, 500}, {5, 50}}));
    EXPECT_EQ(t.Best("ferry"), (std::vector<Run>{{7, 400}}));
    // Only the kept runs stay in the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM runs", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 4);
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(log::ProblemCount(), 0);
}

// A store written before runs were kept (preferences and the best scores only) opens as it is,
// keeps everything, and takes runs beside it.
TEST_F(Store, AStoreFromBeforeRunsKeepsItsDataAndTakesRuns) {
    RawSql(path,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
           "PRAGMA user_version = 1;"
           "INSERT INTO prefs VALUES ('CoinsCountKey', 120);"
           "CREATE TABLE leaderboard (id TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL) WITHOUT ROWID;"
           "INSERT INTO leaderboard VALUES ('drive', 33);");
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_EQ(s.GetInt("CoinsCountKey"), 120);
        ScoreTable best(s, "leaderboard");
        RunTable runs(s, "leaderboard_runs", 5);
        EXPECT_EQ(best.Get("drive"), 33);
        EXPECT_TRUE(runs.Best("drive").empty());
        runs.Add("drive", 12, 1000);
        EXPECT_TRUE(best.ReportHighest("drive", 12));  // saves the run with it
    }
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite.damaged").empty());
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("CoinsCountKey"), 120);
    EXPECT_EQ(ScoreTable(s, "leaderboard").Get("drive"), 33);
    EXPECT_EQ(RunTable(s, "leaderboard_runs", 5).Best("drive"), (std::vector<RunTable::Run>{{12, 1000}}));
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

// Only a file SQLite finds corrupt, or that is not ours, is damaged. A file that cannot be written
// now stays where it is, untouched; the run plays from a copy in memory, says so, and the next start
// uses the file again.
TEST_F(Store, AnIntactStoreThatCannotBeWrittenIsKeptAndPlayedFromACopy) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(const std::string& dir, const std::string& file)> hinder;
    };
    const std::vector<Case> cases = {
        {"read-only file",
         [](const std::string& d, const std::string& f) {
             ::chmod(f.c_str(), 0400);
             auto user = std::make_shared<AsOrdinaryUser>(d);
             return std::shared_ptr<void>(user, nullptr);
         }},
        {"read-only folder",
         [](const std::string& d, const std::string&) {
             ::chmod(d.c_str(), 0500);
             auto user = std::make_shared<AsOrdinaryUser>(d);
             return std::shared_ptr<void>(user, nullptr);
         }},
        {"no room on the disk",
         [](const std::string&, const std::string&) {
             return std::shared_ptr<void>(std::make_shared<NoRoomOnDisk>());
         }},
        {"held by another program",
         [](const std::string&, const std::string& f) {
             return std::shared_ptr<void>(std::make_shared<OtherWriter>(f, /*exclusive=*/true));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        {
            PrefsStore s;
            ASSERT_TRUE(s.Open(path));
            s.SetInt("CoinsCountKey", 120);
            s.SetString("LastSelectedLanguageKey", "FR");
            ASSERT_TRUE(s.Save());
        }
        const std::string before = ReadAll(path);
        log::ResetProblemCount();
        {
            std::shared_ptr<void> hindrance = c.hinder(dir.path(), path);
            PrefsStore s;
            EXPECT_FALSE(s.Open(path));
            EXPECT_FALSE(s.SavesToDisk());
            EXPECT_FALSE(s.NotSavedReason().empty());
            EXPECT_EQ(log::ProblemCount(), 1) << "one line says why progress is not saved";
            EXPECT_EQ(s.GetInt("CoinsCountKey"), 120) << "the player plays on with what was stored";
            EXPECT_EQ(s.GetString("LastSelectedLanguageKey"), "FR");
            s.SetInt("CoinsCountKey", 150);
            EXPECT_TRUE(s.Save());
            EXPECT_EQ(s.GetInt("CoinsCountKey"), 150);
            s.Close();
        }
        ::chmod(dir.path().c_str(), 0700);
        ::chmod(path.c_str(), 0600);
        EXPECT_TRUE(FilesStartingWith("prefs.sqlite.damaged-").empty());
        EXPECT_TRUE(ReadAll(path) == before) << "the file is left as it was";
        PrefsStore again;
        EXPECT_TRUE(again.Open(path));
        EXPECT_TRUE(again.SavesToDisk());
        EXPECT_EQ(again.GetInt("CoinsCountKey"), 120);
    }
}

// A file another program is writing never makes the game wait: the save is kept and goes with the
// first save after the other program lets go. Scores wait the same way.
TEST_F(Store, AWriteThatCannotBeMadeNowIsKeptForTheNextSave) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("CoinsCountKey", 10);
    ASSERT_TRUE(s.Save());
    ScoreTable board(s, "leaderboard");
    ASSERT_TRUE(board.ReportHighest("drive", 3));
    log::ResetProblemCount();

    OtherWriter other(path, /*exclusive=*/false);
    const auto start = std::chrono::steady_clock::now();
    for (int coin = 11; coin <= 15; ++coin) {
        s.SetInt("CoinsCountKey", coin);
        EXPECT_FALSE(s.Save());
    }
    EXPECT_TRUE(board.ReportHighest("drive", 8)) << "the score is taken, to be saved later";
    // Each of these used to wait two seconds for the other program; a frame has 16 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(s.GetInt("CoinsCountKey"), 15);
    EXPECT_EQ(board.Get("drive"), 8);
    EXPECT_EQ(s.UnsavedChanges(), 2u);
    EXPECT_EQ(log::ProblemCount(), 1) << "the trouble is logged once, not once a coin";
    EXPECT_EQ(StoredInt(path, "CoinsCountKey"), 10);

    other.Release();
    s.SetInt("IsMutedSoundKey", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.UnsavedChanges(), 0u);
    EXPECT_EQ(StoredInt(path, "CoinsCountKey"), 15);
    EXPECT_EQ(StoredInt(path, "IsMutedSoundKey"), 1);
    s.Close();
    PrefsStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(ScoreTable(again, "leaderboard").Get("drive"), 8);
}

// The browser copies the data folder into its storage after each save that reached the file: the
// hook runs once per such save, never for one that wrote nothing, failed or went to memory only.
TEST_F(Store, TheAfterSaveHookRunsOncePerSaveThatReachedTheFile) {
    int saves = 0;
    const auto count = [&saves] { ++saves; };
    {
        PrefsStore s;
        s.SetAfterSave(count);
        ASSERT_TRUE(s.Open(path));
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(saves, 0) << "nothing to write";
        s.SetInt("CoinsCountKey", 1);
        s.SetString("LastSelectedSkinKey", "lime_skin_key");
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(saves, 1) << "two writes, one save";
        {
            OtherWriter other(path, /*exclusive=*/false);
            s.SetInt("CoinsCountKey", 2);
            EXPECT_FALSE(s.Save());
            EXPECT_EQ(saves, 1) << "a save that could not be made";
        }
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(saves, 2);
        s.SetInt("CoinsCountKey", 3);
    }  // closing saves what is left
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(StoredInt(path, "CoinsCountKey"), 3);

    PrefsStore memoryOnly;
    memoryOnly.SetAfterSave(count);
    EXPECT_FALSE(memoryOnly.Open(dir.path() + "/no/such/folder/prefs.sqlite"));
    memoryOnly.SetInt("CoinsCountKey", 4);
    memoryOnly.Save();
    EXPECT_EQ(saves, 3);

    // The process store takes its hook before it opens, and setting it opens nothing.
    Prefs::Close();
    paths::SetDataDir(dir.path() + "/process");
    Prefs::SetAfterSave(count);
    EXPECT_FALSE(fs::exists(dir.path() + "/process/prefs.sqlite"));
    Prefs::SetInt("CoinsCountKey", 5);
    Prefs::Save();
    EXPECT_EQ(saves, 4);
    Prefs::SetAfterSave(nullptr);
    Prefs::Close();
}

// A disk that fills during play: the balance the player sees goes on counting, the failure is logged
// once (not once a coin), and everything lands when there is room again.
TEST_F(Store, AFullDiskDuringPlayLosesNothingOnceThereIsRoom) {
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("CoinsCountKey", 1);
    ASSERT_TRUE(s.Save());
    // Fill the journal past its first pages, so the next write needs more of the disk.
    for (int i = 0; i < 50; ++i) s.SetString("pad" + std::to_string(i), std::string(4000, 'p'));
    ASSERT_TRUE(s.Save());
    log::ResetProblemCount();
    {
        NoRoomOnDisk full;
        for (int coin = 2; coin <= 200; ++coin) {
            s.SetInt("CoinsCountKey", coin);
            s.SetString("pad" + std::to_string(coin % 50), std::string(4000, char('a' + coin % 26)));
            EXPECT_FALSE(s.Save());
        }
    }
    EXPECT_EQ(log::ProblemCount(), 1);
    EXPECT_EQ(s.GetInt("CoinsCountKey"), 200);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(StoredInt(path, "CoinsCountKey"), 200);
}

// A number written by another program beyond the 32-bit range reads as the nearest end of the range,
// with one line, never wrapped round to something else (a huge balance must not turn negative).
TEST_F(Store, StoredNumbersBeyondTheRangeAreHeldAtItsEnds) {
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("seed", 0);
        ASSERT_TRUE(s.Save());
    }
    RawSql(path,
           "INSERT INTO prefs VALUES ('huge', 9000000000000000000), ('above', 2147483648), "
           "('below', -2147483649), ('real', 9e18), ('fraction', 41.9), ('max', 2147483647);");
    log::ResetProblemCount();
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    const std::vector<std::pair<const char*, int32_t>> expected = {
        {"huge", INT32_MAX}, {"above", INT32_MAX}, {"below", INT32_MIN},
        {"real", INT32_MAX}, {"fraction", 41},     {"max", INT32_MAX},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(s.GetInt(key), value) << key;
        EXPECT_EQ(s.GetInt(key), value) << key << ", read again";
    }
    EXPECT_EQ(log::ProblemCount(), 4) << "one line for each value beyond the range";
}

}  // namespace
}  // namespace rv
