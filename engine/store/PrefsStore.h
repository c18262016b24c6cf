#pragma once
// The player's preferences: a key-value store of 32-bit integers and texts in one SQLite file.
//
// Reads are served from memory once a key has been read or written (the game reads the language, the
// balance and the mute flag every frame), so the file is touched only by writes and first reads.
// Writes go into an open transaction and become durable at the next Save(), which commits it (WAL
// journal, synchronous NORMAL: a commit survives a crash of the game and costs microseconds). Every
// key and value reaches SQLite as a bound parameter. A file that is not a database, fails its quick
// check or holds another layout is moved aside as "<file>.damaged-<UTC time>" (one log line) and
// the store starts empty, as on a fresh installation.
//
// Other tables (the local leaderboard) live in the same file beside the preferences, never in their
// key space: see ScoreTable, or Database() for a service that needs its own statements.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace rv {

class PrefsStore {
public:
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Opens (or makes, owner-only) the store file at `path`. A damaged file is moved aside and a
    /// fresh store made; when no file can be made the store lives in memory for this run (logged).
    /// False only in that last case. Saves and closes a store already open.
    bool Open(const std::string& path);
    /// Commits what was written since the last save, then closes.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    /// The file this store was opened on (empty when closed or in memory).
    const std::string& Path() const { return path_; }

    /// The integer under `key`; `defaultValue` when absent or when the key holds a text.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    void SetInt(std::string_view key, int32_t value);
    /// The text under `key`; `defaultValue` when absent or when the key holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    /// Removes every preference (other tables are kept).
    void DeleteAll();
    /// Makes every earlier write durable.
    void Save();

    /// The connection, for services that keep a table of their own in this file (main thread only).
    /// A write through it should be followed by Save(). Null while closed.
    sqlite3* Database() const { return db_; }
    /// Runs a statement without parameters and results (table definitions). False on failure (logged).
    bool Exec(const char* sql);
    /// Opens the write transaction that the next Save() commits, if none is open.
    void BeginWrite();

private:
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult OpenFile(const std::string& path);
    bool PrepareStatements();
    void FinalizeStatements();
    void CloseConnection();
    void MoveAside(const std::string& path, const char* reason);

    // What a key was last read or written as: absent, an integer or a text.
    using Cached = std::variant<std::monostate, int32_t, std::string>;
    const Cached& Lookup(std::string_view key);
    void Remember(std::string_view key, bool written, Cached value);

    std::map<std::string, Cached, std::less<>> cache_;
    sqlite3* db_ = nullptr;
    std::string path_;
    bool inTransaction_ = false;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* hasStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
    sqlite3_stmt* deleteAllStmt_ = nullptr;
};

/// The one store of the process, in the data folder. Game code reaches preferences through it.
class Prefs {
public:
    Prefs() = delete;
    /// The store, opened at paths::DataFile("prefs.sqlite") on first use and again whenever the
    /// data folder moved (unless it was opened on a path of its own).
    static PrefsStore& Store();
    /// Opens the process store at `path` and keeps it there until Close().
    static bool Open(const std::string& path);
    /// Saves and closes; the next Store() opens the data folder's file again.
    static void Close();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
};

}  // namespace rv
