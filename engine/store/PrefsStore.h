#pragma once
// The player's preferences: a key-value store of 32-bit integers and texts in one SQLite file.
//
// Reads are served from memory once a key has been read or written (the game reads the language, the
// balance and the mute flag every frame). Writes are kept in memory until the next Save(), which
// writes them all in one transaction (WAL journal, synchronous NORMAL: a commit survives a crash of
// the game and costs microseconds), so writes made together before one save land together or not at
// all. A save that cannot be made now (another program holds the file, the disk is full) never
// waits: the writes stay kept and go with the next save. Every key and value reaches SQLite as a
// bound parameter.
//
// Only a file that is not a database, fails its quick check or holds another layout is damaged: it
// is moved aside as "<file>.damaged-<UTC time>" (one log line) and the store starts empty, as on a
// fresh installation. A file that cannot be written (read-only, a full disk, a read-only folder,
// locked) stays exactly where it is: this run plays from a copy of it in memory and saves nothing.
//
// Other tables (the local leaderboard) live in the same file beside the preferences, never in their
// key space: see ScoreTable and RunTable. A file without them (written before they existed) reads as
// it always did; they are made on the first save that needs them.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/RunTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rv {

/// True for a name that may stand for a table in SQL text: letters, digits and '_', not "prefs".
bool IsPlainTableName(const std::string& name);

class PrefsStore {
public:
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Opens (or makes, owner-only) the store file at `path`. A damaged file is moved aside and a
    /// fresh store made. When the file cannot be written, or no file can be made, the store lives in
    /// memory for this run (from a copy of the file where it can be read; logged). False in that case.
    /// Saves and closes a store already open.
    bool Open(const std::string& path);
    /// Saves what was written since the last save, then closes.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    /// The file this store was opened on (empty when closed or in memory).
    const std::string& Path() const { return path_; }
    /// False when this run keeps progress in memory only; then NotSavedReason() says why.
    bool SavesToDisk() const { return db_ != nullptr && !path_.empty(); }
    const std::string& NotSavedReason() const { return notSavedReason_; }

    /// The integer under `key`; `defaultValue` when absent or when the key holds a text. A stored
    /// number beyond the 32-bit range reads as the nearest end of it (logged once).
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    void SetInt(std::string_view key, int32_t value);
    /// The text under `key`; `defaultValue` when absent or when the key holds an integer. A text
    /// longer than `maxBytes` reads as `tooLong` without being copied (a value read every frame).
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {},
                                        size_t maxBytes = SIZE_MAX, std::string_view tooLong = {});
    void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    /// Removes every preference (other tables are kept).
    void DeleteAll();
    /// Writes every change made since the last save, in one transaction, without waiting for a
    /// file another program holds. True when nothing is left unsaved; otherwise the changes are kept
    /// for the next save (logged once until a save succeeds again).
    bool Save();
    /// Changes written but not yet saved.
    size_t UnsavedChanges() const;
    /// Runs `hook` after every save that wrote changes into the file (not after one that had nothing
    /// to write, failed, or went to memory only). The browser copies the data folder into its own
    /// storage there; elsewhere there is none. Kept across Open and Close.
    void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }

    /// Keeps `score` under `id` in the score table `table` when it beats the stored one; saved with
    /// the preferences. `table` is a plain fixed name (see ScoreTable).
    void KeepHighestScore(const std::string& table, std::string_view id, int64_t score);
    /// The best score of `id` in `table` still waiting for a save, if any.
    std::optional<int64_t> UnsavedScore(const std::string& table, std::string_view id) const;
    /// Every unsaved (id, score) of `table`.
    const std::map<std::string, int64_t, std::less<>>* UnsavedScores(const std::string& table) const;

    /// Adds `run` of `id` to the run table `table`, which keeps the `keep` best runs of each id;
    /// saved with the preferences. `table` is a plain fixed name (see RunTable).
    void KeepRun(const std::string& table, std::string_view id, RunTable::Run run, int keep);
    /// The runs of `id` in `table` still waiting for a save.
    [[nodiscard]] std::vector<RunTable::Run> UnsavedRuns(const std::string& table, std::string_view id) const;

    /// The connection, for reading a table of this file (main thread only). Null while closed.
    sqlite3* Database() const { return db_; }
    /// Runs a statement without parameters and results. False on failure (logged).
    bool Exec(const char* sql);

private:
    enum class OpenResult { Ok, Damaged, Unwritable, Failed };
    OpenResult OpenFile(const std::string& path);
    bool OpenInMemory(const std::string& copyOf);
    bool PrepareStatements();
    void FinalizeStatements();
    void CloseConnection();
    bool MoveAside(const std::string& path, const char* reason);
    bool WritePending();
    void SaveFailed(const char* why);

    // What a key was last read or written as: absent, an integer or a text.
    using Cached = std::variant<std::monostate, int32_t, std::string>;
    const Cached& Lookup(std::string_view key);

    std::map<std::string, Cached, std::less<>> cache_;
    // Changes since the last save: preferences (absent = removed), whether every preference was
    // removed first, best scores per table, and runs added per run table.
    struct PendingRuns {
        int keep = 1;
        std::vector<std::pair<std::string, RunTable::Run>> added;
    };
    struct Pending {
        bool deleteAll = false;
        std::map<std::string, Cached, std::less<>> prefs;
        std::map<std::string, std::map<std::string, int64_t, std::less<>>> scores;
        std::map<std::string, PendingRuns, std::less<>> runs;
        bool Empty() const { return !deleteAll && prefs.empty() && scores.empty() && runs.empty(); }
    } pending_;
    bool WriteRuns(const std::string& table, const PendingRuns& batch);
    bool saveTroubleLogged_ = false;
    std::function<void()> afterSave_;
    std::string notSavedReason_;
    sqlite3* db_ = nullptr;
    std::string path_;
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

    [[nodiscard]] static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {},
                                               size_t maxBytes = SIZE_MAX, std::string_view tooLong = {}) {
        return Store().GetString(key, defaultValue, maxBytes, tooLong);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    [[nodiscard]] static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
    /// The process store's after-save hook (see PrefsStore::SetAfterSave); setting it opens nothing.
    static void SetAfterSave(std::function<void()> hook);
};

}  // namespace rv
