#include "engine/store/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace rv {
namespace {

// The layout this code reads and writes; a file with another number is not ours.
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A view's text for binding; an empty view may carry a null pointer, which SQLite would bind as NULL.
const char* TextOf(std::string_view v) { return v.data() ? v.data() : ""; }

void BindText(sqlite3_stmt* s, int index, std::string_view v) {
    sqlite3_bind_text(s, index, TextOf(v), int(v.size()), SQLITE_STATIC);
}

// Steps a statement that returns no rows, then resets it. False on failure (logged).
bool StepDone(sqlite3* db, sqlite3_stmt* s, const char* what) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) {
        RV_LOG_ERROR("STORE", "%s failed: %s", what, sqlite3_errmsg(db));
        return false;
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open(const std::string& path) {
    Close();
    OpenResult r = OpenFile(path);
    if (r == OpenResult::Damaged) r = OpenFile(path);  // OpenFile moved the bad file aside
    if (r == OpenResult::Ok) {
        path_ = path;
        return true;
    }
    CloseConnection();
    RV_LOG_ERROR("STORE", "cannot open %s; progress is kept in memory for this run only", path.c_str());
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !Exec(kCreateSchema) || !PrepareStatements()) {
        RV_LOG_ERROR("STORE", "cannot make an in-memory store either");
        CloseConnection();
    }
    return false;
}

PrefsStore::OpenResult PrefsStore::OpenFile(const std::string& path) {
    // Made here, not by SQLite, so that it is the player's own from the first byte; SQLite gives its
    // journal files the database file's permissions.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        if (FileExists(path)) {
            MoveAside(path, std::strerror(err));
            return OpenResult::Damaged;
        }
        RV_LOG_ERROR("STORE", "cannot make %s: %s", path.c_str(), std::strerror(err));
        return OpenResult::Failed;
    }
    ::close(fd);

    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        RV_LOG_ERROR("STORE", "cannot open %s: %s", path.c_str(), db_ ? sqlite3_errmsg(db_) : "out of memory");
        return OpenResult::Failed;
    }
    // Another copy of the game may be in the middle of a save.
    sqlite3_busy_timeout(db_, 2000);

    auto damaged = [&](const char* reason) {
        const std::string why = reason;  // the message belongs to the connection about to close
        CloseConnection();
        MoveAside(path, why.c_str());
        return OpenResult::Damaged;
    };
    auto isDamage = [](int rc) {
        return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_IOERR || rc == SQLITE_CANTOPEN ||
               rc == SQLITE_PERM || rc == SQLITE_READONLY;
    };

    // Read only, so that a file that is not ours is moved aside exactly as it was. A file that is not
    // a database at all fails here.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(check, 0);
            verdict = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        if (isDamage(rc)) return damaged(sqlite3_errmsg(db_));
        RV_LOG_ERROR("STORE", "cannot check %s: %s", path.c_str(), sqlite3_errmsg(db_));
        CloseConnection();
        return OpenResult::Failed;
    }
    if (verdict != "ok") return damaged(("integrity check: " + verdict).c_str());

    int version = -1, objects = -1;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT (SELECT user_version FROM pragma_user_version), "
                                "(SELECT count(*) FROM sqlite_schema)", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        version = sqlite3_column_int(s, 0);
        objects = sqlite3_column_int(s, 1);
    }
    sqlite3_finalize(s);
    if (version != 0 || objects != 0) {
        if (version != kSchemaVersion) return damaged("not a preference store of this game");
        if (!PrepareStatements()) return damaged("the preference table has another layout");
    }

    if (sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        RV_LOG_ERROR("STORE", "cannot use %s: %s", path.c_str(), sqlite3_errmsg(db_));
        CloseConnection();
        return OpenResult::Failed;
    }
    // In WAL mode NORMAL makes a commit survive a crash of the game without a flush to disk.
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (version == 0 && objects == 0) {
        if (!Exec(kCreateSchema)) {
            CloseConnection();
            return OpenResult::Failed;
        }
        if (!PrepareStatements()) {
            CloseConnection();
            return OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

bool PrefsStore::PrepareStatements() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const list[] = {
        {&getStmt_, "SELECT value FROM prefs WHERE key = ?1"},
        {&setStmt_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&hasStmt_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&deleteStmt_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAllStmt_, "DELETE FROM prefs"},
    };
    for (auto& e : list) {
        if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr) != SQLITE_OK) {
            FinalizeStatements();
            return false;
        }
    }
    return true;
}

void PrefsStore::FinalizeStatements() {
    for (sqlite3_stmt** s : {&getStmt_, &setStmt_, &hasStmt_, &deleteStmt_, &deleteAllStmt_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void PrefsStore::CloseConnection() {
    cache_.clear();
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PrefsStore::MoveAside(const std::string& path, const char* reason) {
    std::string target = path + ".damaged-" + UtcStamp();
    for (int n = 1; FileExists(target); ++n) target = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        // Still in the way: remove it so the game can start at all.
        RV_LOG_ERROR("STORE", "%s is damaged (%s) and cannot be moved aside (%s); removing it", path.c_str(), reason,
                     std::strerror(errno));
        std::remove(path.c_str());
    } else {
        RV_LOG_WARN("STORE", "%s is damaged (%s); moved aside to %s, starting afresh", path.c_str(), reason,
                    target.c_str());
    }
    // A journal of the old file must not be replayed into the new one.
    const std::string wal = path + "-wal";
    if (FileExists(wal) && std::rename(wal.c_str(), (target + "-wal").c_str()) != 0) std::remove(wal.c_str());
    std::remove((path + "-shm").c_str());
}

void PrefsStore::Close() {
    if (!db_) return;
    Save();
    CloseConnection();
    path_.clear();
}

bool PrefsStore::Exec(const char* sql) {
    if (!db_) return false;
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        RV_LOG_ERROR("STORE", "statement failed: %s", err ? err : sqlite3_errmsg(db_));
        sqlite3_free(err);
        return false;
    }
    return true;
}

void PrefsStore::BeginWrite() {
    if (db_ && sqlite3_get_autocommit(db_)) Exec("BEGIN");
}

const PrefsStore::Cached& PrefsStore::Lookup(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Cached value;
    if (getStmt_) {
        BindText(getStmt_, 1, key);
        if (sqlite3_step(getStmt_) == SQLITE_ROW) {
            const int type = sqlite3_column_type(getStmt_, 0);
            if (type == SQLITE_INTEGER) {
                value = int32_t(sqlite3_column_int64(getStmt_, 0));
            } else if (type == SQLITE_TEXT) {
                const unsigned char* t = sqlite3_column_text(getStmt_, 0);
                value = std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(getStmt_, 0)));
            }
        }
        sqlite3_reset(getStmt_);
        sqlite3_clear_bindings(getStmt_);
    }
    return cache_.emplace(std::string(key), std::move(value)).first->second;
}

void PrefsStore::Remember(std::string_view key, bool written, Cached value) {
    if (written) {
        cache_.insert_or_assign(std::string(key), std::move(value));
    } else if (auto it = cache_.find(key); it != cache_.end()) {
        cache_.erase(it);  // unsure what the file holds now: read it again next time
    }
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
    if (!getStmt_) return defaultValue;
    const Cached& v = Lookup(key);
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    return defaultValue;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    if (!setStmt_) return;
    BeginWrite();
    BindText(setStmt_, 1, key);
    sqlite3_bind_int64(setStmt_, 2, value);
    Remember(key, StepDone(db_, setStmt_, "storing an integer"), Cached{value});
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    if (!getStmt_) return std::string(defaultValue);
    const Cached& v = Lookup(key);
    if (const std::string* t = std::get_if<std::string>(&v)) return *t;
    return std::string(defaultValue);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!setStmt_) return;
    BeginWrite();
    BindText(setStmt_, 1, key);
    BindText(setStmt_, 2, value);
    Remember(key, StepDone(db_, setStmt_, "storing a text"), Cached{std::string(value)});
}

bool PrefsStore::HasKey(std::string_view key) {
    if (!hasStmt_) return false;
    if (auto it = cache_.find(key); it != cache_.end()) return !std::holds_alternative<std::monostate>(it->second);
    BindText(hasStmt_, 1, key);
    const bool found = sqlite3_step(hasStmt_) == SQLITE_ROW;
    sqlite3_reset(hasStmt_);
    sqlite3_clear_bindings(hasStmt_);
    return found;
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (!deleteStmt_) return;
    BeginWrite();
    BindText(deleteStmt_, 1, key);
    Remember(key, StepDone(db_, deleteStmt_, "removing a key"), Cached{});
}

void PrefsStore::DeleteAll() {
    if (!deleteAllStmt_) return;
    BeginWrite();
    StepDone(db_, deleteAllStmt_, "removing every key");
    cache_.clear();
}

void PrefsStore::Save() {
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    RV_LOG_ERROR("STORE", "save failed: %s", sqlite3_errmsg(db_));
    // Held up by another copy of the game: the writes stay pending for the next save. Anything else
    // (disk full, I/O error) leaves a transaction that cannot be saved; drop it so later writes can be.
    if ((rc & 0xff) != SQLITE_BUSY && !sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        cache_.clear();  // what was written is gone; read the file again
    }
}

// --- The process store ----------------------------------------------------------------------------

namespace {
PrefsStore& ProcessStore() {
    static PrefsStore store;
    return store;
}
}  // namespace

namespace {
// The data folder the process store was opened for; empty when it was opened on a path of its own.
std::string gOpenedForDir;
bool gOpenedOnPath = false;
}  // namespace

PrefsStore& Prefs::Store() {
    PrefsStore& s = ProcessStore();
    const std::string& dir = paths::DataDir();
    // Follows the data folder when it moves (a test's temporary folder), so no progress lands in the
    // folder of the last one.
    if (!s.IsOpen() || (!gOpenedOnPath && gOpenedForDir != dir)) {
        s.Open(paths::DataFile("prefs.sqlite"));
        gOpenedForDir = dir;
        gOpenedOnPath = false;
    }
    return s;
}

bool Prefs::Open(const std::string& path) {
    gOpenedOnPath = true;
    return ProcessStore().Open(path);
}

void Prefs::Close() {
    ProcessStore().Close();
    gOpenedOnPath = false;
    gOpenedForDir.clear();
}

}  // namespace rv
