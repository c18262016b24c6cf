#pragma once
// A table of the best runs of each id, (id TEXT, score INTEGER, time INTEGER), kept in the preference
// store's file beside the preferences and apart from their key space: a run's score and the time it
// was played (seconds since the Unix epoch, UTC). Only the `keep` best runs of each id are kept. The
// local leaderboard lists its runs from one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

class PrefsStore;

class RunTable {
public:
    struct Run {
        int64_t score = 0;
        int64_t time = 0;  ///< seconds since the Unix epoch, UTC
        bool operator==(const Run&) const = default;
    };

    /// The table `name` in `store` (made on the first save of a run), keeping the `keep` best runs
    /// of each id. The name is a fixed name of the code: letters, digits and '_' only (asserted).
    RunTable(PrefsStore& store, std::string name, int keep);

    /// Adds a run of `id`, kept for the store's next save (the caller saves). False when the store
    /// is closed.
    bool Add(std::string_view id, int64_t score, int64_t time);
    /// The best runs of `id`, saved or still waiting for a save: the highest score first and, of
    /// equal scores, the earlier run first; at most `keep` of them.
    [[nodiscard]] std::vector<Run> Best(std::string_view id);

    /// The order of Best: higher score, then earlier time.
    static bool Ranks(const Run& a, const Run& b) { return a.score != b.score ? a.score > b.score : a.time < b.time; }

private:
    PrefsStore& store_;
    std::string name_;
    int keep_;
};

}  // namespace rv
