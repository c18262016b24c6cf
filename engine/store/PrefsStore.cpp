#include "engine/store/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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

// How long SQLite may wait for a file another program holds. At start-up a little; during play
// not at all, since every coin is saved on the main thread (a save that cannot be made now is kept
// for the next); at exit a moment, so the last changes have their best chance.
constexpr int kOpenWaitMs = 100;
constexpr int kPlayWaitMs = 0;
constexpr int kCloseWaitMs = 500;

// A view's text for binding; an empty view may carry a null pointer, which SQLite would bind as NULL.
const char* TextOf(std::string_view v) { return v.data() ? v.data() : ""; }

void BindText(sqlite3_stmt* s, int index, std::string_view v) {
    sqlite3_bind_text(s, index, TextOf(v), int(v.size()), SQLITE_STATIC);
}

// Steps a statement that returns no rows, then resets it. False on failure (the caller reports).
bool StepDone(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

bool Quiet(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Only these say the file itself is bad; every other error (I/O, permission, read-only, locked,
// full) is about where it lies or who holds it, and the file is kept.
bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// "file:" URI of a path, for SQLite's immutable read of a file nobody may lock.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri.push_back(char(c));
        }
    }
    return uri + "?mode=ro&immutable=1";
}

}  // namespace

bool IsPlainTableName(const std::string& name) {
    if (name.empty() || name == "prefs") return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open(const std::string& path) {
    Close();
    notSavedReason_.clear();
    OpenResult r = OpenFile(path);
    if (r == OpenResult::Damaged) r = OpenFile(path);  // OpenFile moved the bad file aside
    if (r == OpenResult::Ok) {
        sqlite3_busy_timeout(db_, kPlayWaitMs);
        path_ = path;
        return true;
    }
    CloseConnection();
    if (r == OpenResult::Unwritable) {
        RV_LOG_ERROR("STORE",
                     "progress cannot be saved this run (%s): playing from a copy in memory of %s, "
                     "which is left as it is and tried again at the next start",
                     notSavedReason_.c_str(), path.c_str());
    } else {
        RV_LOG_ERROR("STORE", "progress is kept in memory for this run only (%s): %s", notSavedReason_.c_str(),
                     path.c_str());
    }
    if (!OpenInMemory(r == OpenResult::Unwritable ? path : std::string())) {
        RV_LOG_ERROR("STORE", "cannot make an in-memory store either");
        CloseConnection();
    }
    return false;
}

PrefsStore::OpenResult PrefsStore::OpenFile(const std::string& path) {
    auto unwritable = [&](std::string why) {
        notSavedReason_ = std::move(why);
        CloseConnection();
        return OpenResult::Unwritable;
    };
    auto damaged = [&](const std::string& why) {
        CloseConnection();
        if (MoveAside(path, why.c_str())) return OpenResult::Damaged;
        notSavedReason_ = "a damaged store that cannot be moved aside";
        return OpenResult::Failed;
    };

    struct stat st;
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) return damaged("not a file");
    // Made here, not by SQLite, so that it is the player's own from the first byte; SQLite gives its
    // journal files the database file's permissions.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        if (existed) return unwritable(std::strerror(err));
        notSavedReason_ = std::string("cannot make the file: ") + std::strerror(err);
        return OpenResult::Failed;
    }
    ::close(fd);

    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return unwritable(db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_busy_timeout(db_, kOpenWaitMs);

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
        const std::string why = sqlite3_errmsg(db_);
        return IsDamage(rc) ? damaged(why) : unwritable(why);
    }
    if (verdict != "ok") return damaged("integrity check: " + verdict);

    int version = -1, objects = -1;
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db_,
                            "SELECT (SELECT user_version FROM pragma_user_version), "
                            "(SELECT count(*) FROM sqlite_schema)",
                            -1, &s, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        version = sqlite3_column_int(s, 0);
        objects = sqlite3_column_int(s, 1);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db_);
        return IsDamage(rc) ? damaged(why) : unwritable(why);
    }
    if (version != 0 || objects != 0) {
        if (version != kSchemaVersion) return damaged("not a preference store of this game");
        if (!PrepareStatements()) return damaged("the preference table has another layout");
    }

    // The mode comes back as a row; a folder that takes no journal leaves the old mode in place.
    std::string mode;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &s, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        mode = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    }
    const std::string modeError = rc == SQLITE_OK ? "" : sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    if (rc != SQLITE_OK) return unwritable(modeError);
    if (mode != "wal") return unwritable("no journal can be kept beside it");
    // In WAL mode NORMAL makes a commit survive a crash of the game without a flush to disk.
    Quiet(db_, "PRAGMA synchronous = NORMAL");
    // Whether a save can be made at all (a journal index left read-only refuses every one). Held by
    // another writer is fine: saves wait in memory until it lets go.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        Quiet(db_, "ROLLBACK");
    } else if ((rc & 0xff) != SQLITE_BUSY) {
        return unwritable(sqlite3_errmsg(db_));
    }
    if (version == 0 && objects == 0) {
        if (!Quiet(db_, kCreateSchema)) return unwritable(sqlite3_errmsg(db_));
        if (!PrepareStatements()) {
            notSavedReason_ = sqlite3_errmsg(db_);
            CloseConnection();
            return OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

bool PrefsStore::OpenInMemory(const std::string& copyOf) {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    bool copied = false;
    if (!copyOf.empty()) {
        // With no journal beside it the file is read as one nobody changes: no lock is taken and no
        // file is made beside it (a read-only connection would leave a read-only index that the
        // next start could not write). A journal with saves still in it is read through SQLite.
        auto openSource = [](const std::string& name, int flags) -> sqlite3* {
            sqlite3* src = nullptr;
            if (sqlite3_open_v2(name.c_str(), &src, flags, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(src, kOpenWaitMs);
                if (Quiet(src, "SELECT count(*) FROM sqlite_schema")) return src;
            }
            sqlite3_close_v2(src);
            return nullptr;
        };
        struct stat wal;
        const bool journalHasSaves = ::stat((copyOf + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
        sqlite3* src = journalHasSaves ? openSource(copyOf, SQLITE_OPEN_READONLY) : nullptr;
        if (!src) src = openSource(ImmutableUri(copyOf), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (src) {
            sqlite3_backup* b = sqlite3_backup_init(db_, "main", src, "main");
            copied = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
            sqlite3_backup_finish(b);
            sqlite3_close_v2(src);
        }
        sqlite3_stmt* s = nullptr;
        int version = -1;
        if (copied && sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            version = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        copied = copied && version == kSchemaVersion && PrepareStatements();
        if (copied) {
            RV_LOG_INFO("STORE", "read the stored progress into memory");
            return true;
        }
        RV_LOG_ERROR("STORE", "the stored progress cannot be read either; this run starts afresh");
        CloseConnection();
        if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return false;
    }
    return Quiet(db_, kCreateSchema) && PrepareStatements();
}

bool PrefsStore::PrepareStatements() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const list[] = {
        {&getStmt_, "SELECT value FROM prefs WHERE key = ?1"},
        {&setStmt_,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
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

bool PrefsStore::MoveAside(const std::string& path, const char* reason) {
    std::string target = path + ".damaged-" + UtcStamp();
    for (int n = 1; Exists(target); ++n) target = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        // Left where it is, for a look: nothing of the player's is ever removed.
        RV_LOG_ERROR("STORE", "damaged (%s) and cannot be moved aside (%s): %s", reason, std::strerror(errno),
                     path.c_str());
        return false;
    }
    RV_LOG_WARN("STORE", "%s is damaged (%s); moved aside to %s, starting afresh", path.c_str(), reason,
                target.c_str());
    // A journal of the old file must not be replayed into the new one.
    const std::string wal = path + "-wal";
    if (Exists(wal) && std::rename(wal.c_str(), (target + "-wal").c_str()) != 0) std::remove(wal.c_str());
    std::remove((path + "-shm").c_str());
    return true;
}

void PrefsStore::Close() {
    if (!db_) return;
    if (!pending_.Empty()) {
        sqlite3_busy_timeout(db_, kCloseWaitMs);
        if (!Save()) RV_LOG_ERROR("STORE", "%zu changes could not be saved before closing", UnsavedChanges());
    }
    CloseConnection();
    pending_ = {};
    saveTroubleLogged_ = false;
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

const PrefsStore::Cached& PrefsStore::Lookup(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Cached value;
    // After DeleteAll the file still holds the old values until the next save.
    if (getStmt_ && !pending_.deleteAll) {
        BindText(getStmt_, 1, key);
        const int rc = sqlite3_step(getStmt_);
        if (rc == SQLITE_ROW) {
            auto clamped = [&](auto n) -> int32_t {
                const auto v = std::clamp<decltype(n)>(n, INT32_MIN, INT32_MAX);
                if (v != n)
                    RV_LOG_WARN("STORE", "\"%.*s\" holds %.17g, beyond the 32-bit range; read as %d",
                                int(std::min<size_t>(key.size(), 200)), TextOf(key), double(n), int32_t(v));
                return int32_t(v);
            };
            const int type = sqlite3_column_type(getStmt_, 0);
            if (type == SQLITE_INTEGER) {
                value = clamped(sqlite3_column_int64(getStmt_, 0));
            } else if (type == SQLITE_FLOAT) {
                value = clamped(std::trunc(sqlite3_column_double(getStmt_, 0)));
            } else if (type == SQLITE_TEXT) {
                const unsigned char* t = sqlite3_column_text(getStmt_, 0);
                value = std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(getStmt_, 0)));
            }
        }
        sqlite3_reset(getStmt_);
        sqlite3_clear_bindings(getStmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // Unknown, not absent: remembering "absent" would let the next write overwrite the
            // stored value with one counted from nothing.
            RV_LOG_ERROR("STORE", "cannot read a value now: %s", sqlite3_errmsg(db_));
            static const Cached kUnknown;
            return kUnknown;
        }
    }
    return cache_.emplace(std::string(key), std::move(value)).first->second;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
    if (!db_) return defaultValue;
    const Cached& v = Lookup(key);
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    return defaultValue;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    if (!db_) return;
    cache_.insert_or_assign(std::string(key), Cached{value});
    pending_.prefs.insert_or_assign(std::string(key), Cached{value});
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue, size_t maxBytes,
                                  std::string_view tooLong) {
    if (!db_) return std::string(defaultValue);
    const Cached& v = Lookup(key);
    if (const std::string* t = std::get_if<std::string>(&v)) return t->size() <= maxBytes ? *t : std::string(tooLong);
    return std::string(defaultValue);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!db_) return;
    cache_.insert_or_assign(std::string(key), Cached{std::string(value)});
    pending_.prefs.insert_or_assign(std::string(key), Cached{std::string(value)});
}

bool PrefsStore::HasKey(std::string_view key) {
    if (!db_) return false;
    return !std::holds_alternative<std::monostate>(Lookup(key));
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (!db_) return;
    cache_.insert_or_assign(std::string(key), Cached{});
    pending_.prefs.insert_or_assign(std::string(key), Cached{});
}

void PrefsStore::DeleteAll() {
    if (!db_) return;
    cache_.clear();
    pending_.prefs.clear();
    pending_.deleteAll = true;
}

size_t PrefsStore::UnsavedChanges() const {
    size_t n = pending_.prefs.size() + (pending_.deleteAll ? 1 : 0);
    for (const auto& [table, ids] : pending_.scores) n += ids.size();
    for (const auto& [table, batch] : pending_.runs) n += batch.added.size();
    return n;
}

void PrefsStore::KeepHighestScore(const std::string& table, std::string_view id, int64_t score) {
    if (!db_ || !IsPlainTableName(table)) return;
    auto& ids = pending_.scores[table];
    auto it = ids.find(id);
    if (it == ids.end()) {
        ids.emplace(std::string(id), score);
    } else {
        it->second = std::max(it->second, score);
    }
}

std::optional<int64_t> PrefsStore::UnsavedScore(const std::string& table, std::string_view id) const {
    const auto* ids = UnsavedScores(table);
    if (!ids) return std::nullopt;
    auto it = ids->find(id);
    if (it == ids->end()) return std::nullopt;
    return it->second;
}

const std::map<std::string, int64_t, std::less<>>* PrefsStore::UnsavedScores(const std::string& table) const {
    auto it = pending_.scores.find(table);
    return it == pending_.scores.end() ? nullptr : &it->second;
}

void PrefsStore::KeepRun(const std::string& table, std::string_view id, RunTable::Run run, int keep) {
    if (!db_ || !IsPlainTableName(table)) return;
    PendingRuns& batch = pending_.runs[table];
    batch.keep = std::max(1, keep);
    batch.added.emplace_back(std::string(id), run);
}

std::vector<RunTable::Run> PrefsStore::UnsavedRuns(const std::string& table, std::string_view id) const {
    std::vector<RunTable::Run> out;
    auto it = pending_.runs.find(table);
    if (it == pending_.runs.end()) return out;
    for (const auto& [runId, run] : it->second.added)
        if (runId == id) out.push_back(run);
    return out;
}

bool PrefsStore::WriteRuns(const std::string& table, const PendingRuns& batch) {
    // Table names cannot be bound as parameters; only plain fixed names of the code get here.
    if (!Quiet(db_, ("CREATE TABLE IF NOT EXISTS " + table +
                     " (id TEXT NOT NULL, score INTEGER NOT NULL, time INTEGER NOT NULL)")
                        .c_str()))
        return false;
    sqlite3_stmt* add = nullptr;
    sqlite3_stmt* trim = nullptr;
    // Of each id only the best runs stay: the highest scores, the earlier of equal ones.
    bool ok = sqlite3_prepare_v2(db_, ("INSERT INTO " + table + " (id, score, time) VALUES (?1, ?2, ?3)").c_str(), -1,
                                 &add, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_,
                                 ("DELETE FROM " + table + " WHERE id = ?1 AND rowid NOT IN (SELECT rowid FROM " +
                                  table + " WHERE id = ?1 ORDER BY score DESC, time ASC LIMIT ?2)")
                                     .c_str(),
                                 -1, &trim, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < batch.added.size(); ++i) {
        const auto& [id, run] = batch.added[i];
        BindText(add, 1, id);
        sqlite3_bind_int64(add, 2, run.score);
        sqlite3_bind_int64(add, 3, run.time);
        ok = StepDone(add);
        if (ok) {
            BindText(trim, 1, id);
            sqlite3_bind_int(trim, 2, batch.keep);
            ok = StepDone(trim);
        }
    }
    sqlite3_finalize(add);
    sqlite3_finalize(trim);
    return ok;
}

bool PrefsStore::WritePending() {
    if (pending_.deleteAll && !StepDone(deleteAllStmt_)) return false;
    for (const auto& [key, value] : pending_.prefs) {
        sqlite3_stmt* s = std::holds_alternative<std::monostate>(value) ? deleteStmt_ : setStmt_;
        BindText(s, 1, key);
        if (const int32_t* i = std::get_if<int32_t>(&value)) sqlite3_bind_int64(s, 2, *i);
        if (const std::string* t = std::get_if<std::string>(&value)) BindText(s, 2, *t);
        if (!StepDone(s)) return false;
    }
    for (const auto& [table, ids] : pending_.scores) {
        // Table names cannot be bound as parameters; only plain fixed names of the code get here.
        if (!Quiet(db_, ("CREATE TABLE IF NOT EXISTS " + table +
                         " (id TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL) WITHOUT ROWID")
                            .c_str()))
            return false;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_,
                               ("INSERT INTO " + table +
                                " (id, score) VALUES (?1, ?2) "
                                "ON CONFLICT (id) DO UPDATE SET score = max(score, excluded.score)")
                                   .c_str(),
                               -1, &s, nullptr) != SQLITE_OK)
            return false;
        bool ok = true;
        for (const auto& [id, score] : ids) {
            BindText(s, 1, id);
            sqlite3_bind_int64(s, 2, score);
            if (!(ok = StepDone(s))) break;
        }
        sqlite3_finalize(s);
        if (!ok) return false;
    }
    for (const auto& [table, batch] : pending_.runs)
        if (!WriteRuns(table, batch)) return false;
    return true;
}

void PrefsStore::SaveFailed(const char* why) {
    // Once until a save succeeds again: a full disk would otherwise give a line for every coin.
    if (saveTroubleLogged_) return;
    saveTroubleLogged_ = true;
    RV_LOG_ERROR("STORE", "cannot save now (%s); the changes are kept and saved with the next save", why);
}

bool PrefsStore::Save() {
    if (!db_) return false;
    if (pending_.Empty()) return true;
    if (!Quiet(db_, "BEGIN IMMEDIATE")) {
        SaveFailed(sqlite3_errmsg(db_));
        return false;
    }
    if (!WritePending() || !Quiet(db_, "COMMIT")) {
        const std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) Quiet(db_, "ROLLBACK");
        SaveFailed(why.c_str());
        return false;
    }
    pending_ = {};
    if (saveTroubleLogged_) {
        saveTroubleLogged_ = false;
        RV_LOG_INFO("STORE", "saved again");
    }
    if (afterSave_ && SavesToDisk()) afterSave_();
    return true;
}

// --- The process store ----------------------------------------------------------------------------

namespace {
PrefsStore& ProcessStore() {
    static PrefsStore store;
    return store;
}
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

void Prefs::SetAfterSave(std::function<void()> hook) { ProcessStore().SetAfterSave(std::move(hook)); }

void Prefs::Close() {
    ProcessStore().Close();
    gOpenedOnPath = false;
    gOpenedForDir.clear();
}

}  // namespace rv
