/*
 * Reads and raises the best score of each id in one table of the preference store's file. Writes
 * go through the store, which holds them until a save; reads query the table over the store's
 * connection and merge in the scores still waiting, so a reported score is seen even before it
 * reaches the file.
 */
#include "engine/store/ScoreTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/store/PrefsStore.h"

namespace rv {
namespace {

// A statement prepared for one call; finalized when it goes out of scope. Empty when the table was
// never made (no score saved yet).
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const std::string& sql) {
        // A null `db` or a failed prepare leaves `s` null, and finalizing null does nothing.
        if (db) sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

}  // namespace

ScoreTable::ScoreTable(PrefsStore& store, std::string name) : store_(store), name_(std::move(name)) {
    // Table names cannot be bound as parameters, so only fixed, plain names of the code are taken.
    assert(IsPlainTableName(name_) && "a score table is named by a plain fixed identifier");
}

bool ScoreTable::ReportHighest(std::string_view id, int64_t score) {
    if (!store_.Database() || !IsPlainTableName(name_)) return false;
    store_.KeepHighestScore(name_, id, score);
    // The result is not checked: a score that could not be written waits in the store for a later
    // save.
    store_.Save();
    return true;
}

std::optional<int64_t> ScoreTable::Get(std::string_view id) {
    if (!IsPlainTableName(name_)) return std::nullopt;
    std::optional<int64_t> best = store_.UnsavedScore(name_, id);
    Statement st(store_.Database(), "SELECT score FROM " + name_ + " WHERE id = ?1");
    if (!st) return best;
    sqlite3_bind_text(st.s, 1, id.data() ? id.data() : "", int(id.size()), SQLITE_STATIC);
    if (sqlite3_step(st.s) == SQLITE_ROW) {
        const int64_t stored = sqlite3_column_int64(st.s, 0);
        // The waiting score need not beat the stored one: 700 waiting and 900 stored gives 900.
        best = best ? std::max(*best, stored) : stored;
    }
    return best;
}

std::vector<std::pair<std::string, int64_t>> ScoreTable::All() {
    std::map<std::string, int64_t, std::less<>> merged;
    if (!IsPlainTableName(name_)) return {};
    Statement st(store_.Database(), "SELECT id, score FROM " + name_ + " ORDER BY id");
    while (st && sqlite3_step(st.s) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.s, 0);
        merged.emplace(std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st.s, 0))),
                       sqlite3_column_int64(st.s, 1));
    }
    if (const auto* unsaved = store_.UnsavedScores(name_))
        for (const auto& [id, score] : *unsaved) {
            // emplace leaves an id already read from the table as it is, so the larger score is
            // taken next.
            auto [it, added] = merged.emplace(id, score);
            if (!added) it->second = std::max(it->second, score);
        }
    return {merged.begin(), merged.end()};
}

}  // namespace rv
