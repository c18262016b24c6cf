#pragma once
// A table of best scores, (id TEXT PRIMARY KEY, score INTEGER), kept in the preference store's file
// beside the preferences and apart from their key space. The local leaderboard uses one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rv {

class PrefsStore;

class ScoreTable {
public:
    /// The table `name` in `store` (made on first use). The name is a fixed name of the code:
    /// letters, digits and '_' only (asserted).
    ScoreTable(PrefsStore& store, std::string name);

    /// Keeps `score` under `id` when it beats the stored one (or none is stored) and saves.
    /// False when the store could not take it (logged).
    bool ReportHighest(std::string_view id, int64_t score);
    /// The stored score of `id`, none when there is none.
    std::optional<int64_t> Get(std::string_view id);
    /// Every (id, score), in id order.
    std::vector<std::pair<std::string, int64_t>> All();

private:
    bool Ensure();
    PrefsStore& store_;
    std::string name_;
};

}  // namespace rv
