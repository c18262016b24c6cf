#include "engine/store/RunTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>

#include "engine/store/PrefsStore.h"

namespace rv {

RunTable::RunTable(PrefsStore& store, std::string name, int keep)
    : store_(store), name_(std::move(name)), keep_(std::max(1, keep)) {
    // Table names cannot be bound as parameters, so only fixed, plain names of the code are taken.
    assert(IsPlainTableName(name_) && "a run table is named by a plain fixed identifier");
}

bool RunTable::Add(std::string_view id, int64_t score, int64_t time) {
    if (!store_.Database() || !IsPlainTableName(name_)) return false;
    store_.KeepRun(name_, id, {score, time}, keep_);
    return true;
}

std::vector<RunTable::Run> RunTable::Best(std::string_view id) {
    if (!IsPlainTableName(name_)) return {};
    std::vector<Run> runs = store_.UnsavedRuns(name_, id);
    sqlite3_stmt* s = nullptr;
    // A table that was never made (no run saved yet) fails to prepare: nothing is stored.
    if (store_.Database() &&
        sqlite3_prepare_v2(
            store_.Database(),
            ("SELECT score, time FROM " + name_ + " WHERE id = ?1 ORDER BY score DESC, time ASC LIMIT ?2").c_str(), -1,
            &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, id.data() ? id.data() : "", int(id.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, keep_);
        while (sqlite3_step(s) == SQLITE_ROW) runs.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)});
    }
    sqlite3_finalize(s);
    std::stable_sort(runs.begin(), runs.end(), Ranks);
    if (runs.size() > size_t(keep_)) runs.resize(size_t(keep_));
    return runs;
}

}  // namespace rv
