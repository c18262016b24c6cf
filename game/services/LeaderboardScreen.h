#pragma once
// The leaderboard screen of the desktop's leaderboard service: a card over the dimmed game that lists
// the best runs of each mode with the day each was played, and a close button. The dimmer takes
// every touch, so nothing beneath reacts while it is open. It is built when opened and removed when
// closed (or with the scene it was opened over).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "game/services/LocalLeaderboard.h"

namespace rv {
class GameObject;
class World;
}  // namespace rv

namespace rovanta {

class LeaderboardScreen : public rv::ComponentT<LeaderboardScreen> {
public:
    /// Above the scenes' canvases, below the overlay of scene fades.
    static constexpr int kSortingOrder = 500;
    static constexpr int kRows = LocalLeaderboard::kListedRuns;

    /// Builds the screen in `world` with the current lists, or brings the open one up to date.
    static LeaderboardScreen& Open(rv::World& world);
    /// The open screen, or null (also while a closed one fades out).
    static LeaderboardScreen* Current();

    /// Lets the screen go (the close button, the back key): it stops taking touches at once, fades
    /// out and is removed.
    void Close();
    /// Reads the lists again from the service.
    void Refresh();

    /// The day of `utcSeconds` in the player's time zone, written by `pattern` ("DD/MM/YYYY"); an
    /// unknown time reads "–".
    static std::string DateText(const std::string& pattern, std::optional<int64_t> utcSeconds);

    /// One mode's list: its header, its rows (rank, score, day) and the line shown while it is empty.
    struct Column {
        rv::Handle<rv::GameObject> root;
        rv::Handle<rv::Label> header, empty;
        struct Row {
            rv::Handle<rv::GameObject> root;
            rv::Handle<rv::Label> rank, score, date;
        };
        std::array<Row, kRows> rows;
        std::vector<LocalLeaderboard::Entry> entries;
    };
    Column drive, ferry;
    rv::Handle<rv::GameObject> windowGO, cardGO, dimGO;
    rv::Handle<rv::Label> titleLabel, closeLabel;

    /// Texts follow the selected language every frame, like every label of the game; the card is
    /// laid out again when the screen changes shape or the language its direction.
    void Update() override;
    void RemapReferences(const rv::CloneMap& map) override;

private:
    void Layout(rv::Vec2 canvasSize, bool rightToLeft);
    void ShowColumn(Column& column, const char* titleKey);
    void ShowRows(Column& column, const std::string& datePattern);

    rv::Vec2 laidOutFor_{-1, -1};
    bool laidOutRightToLeft_ = false;
    bool closing_ = false;
    bool rowsStale_ = true;
    std::string rowsDatePattern_;
};

}  // namespace rovanta
