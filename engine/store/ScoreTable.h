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
    /// The table `name` in `store` (made on the first save of a score). The name is a fixed name
    /// of the code: letters, digits and '_' only (asserted).
    ScoreTable(PrefsStore& store, std::string name);

    /// Keeps `score` under `id` when it beats the stored one (or none is stored) and saves. True
    /// when the store took it: saved now, or kept for the next save when the file is held.
    bool ReportHighest(std::string_view id, int64_t score);
    /// The best score of `id`, saved or still waiting for a save; none when there is none.
    std::optional<int64_t> Get(std::string_view id);
    /// Every (id, score), in id order.
    std::vector<std::pair<std::string, int64_t>> All();

private:
    PrefsStore& store_;
    std::string name_;
};

}  // namespace rv
