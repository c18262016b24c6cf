#include "engine/store/ScoreTable.h"

#include <sqlite3.h>

#include <cassert>

#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"

namespace rv {
namespace {

bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return name != "prefs";
}

// A statement prepared for one call; finalized when it goes out of scope.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

}  // namespace

ScoreTable::ScoreTable(PrefsStore& store, std::string name) : store_(store), name_(std::move(name)) {
    // Table names cannot be bound as parameters, so only fixed, plain names of the code are taken.
    assert(IsPlainName(name_) && "a score table is named by a plain fixed identifier");
}

bool ScoreTable::Ensure() {
    if (!store_.Database() || !IsPlainName(name_)) return false;
    return store_.Exec(("CREATE TABLE IF NOT EXISTS " + name_ +
                        " (id TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL) WITHOUT ROWID")
                           .c_str());
}

bool ScoreTable::ReportHighest(std::string_view id, int64_t score) {
    if (!Ensure()) return false;
    sqlite3* db = store_.Database();
    Statement st(db, "INSERT INTO " + name_ + " (id, score) VALUES (?1, ?2) "
                     "ON CONFLICT (id) DO UPDATE SET score = max(score, excluded.score)");
    if (!st) {
        RV_LOG_ERROR("STORE", "score table %s cannot take a score: %s", name_.c_str(), sqlite3_errmsg(db));
        return false;
    }
    store_.BeginWrite();
    sqlite3_bind_text(st.s, 1, id.data() ? id.data() : "", int(id.size()), SQLITE_STATIC);
    sqlite3_bind_int64(st.s, 2, score);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        RV_LOG_ERROR("STORE", "score table %s: %s", name_.c_str(), sqlite3_errmsg(db));
        return false;
    }
    store_.Save();
    return sqlite3_get_autocommit(db) != 0;  // committed
}

std::optional<int64_t> ScoreTable::Get(std::string_view id) {
    if (!Ensure()) return std::nullopt;
    Statement st(store_.Database(), "SELECT score FROM " + name_ + " WHERE id = ?1");
    if (!st) return std::nullopt;
    sqlite3_bind_text(st.s, 1, id.data() ? id.data() : "", int(id.size()), SQLITE_STATIC);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(st.s, 0);
}

std::vector<std::pair<std::string, int64_t>> ScoreTable::All() {
    std::vector<std::pair<std::string, int64_t>> out;
    if (!Ensure()) return out;
    Statement st(store_.Database(), "SELECT id, score FROM " + name_ + " ORDER BY id");
    if (!st) return out;
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.s, 0);
        out.emplace_back(std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st.s, 0))),
                         sqlite3_column_int64(st.s, 1));
    }
    return out;
}

}  // namespace rv
