#pragma once
// The leaderboard screen of the desktop's leaderboard service: a panel over the game with the
// player's best score in each mode and a close button. It is built when opened and removed when
// closed (or with the scene it was opened over).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"

namespace rv {
class World;
}  // namespace rv

namespace rovanta {

class LeaderboardScreen : public rv::ComponentT<LeaderboardScreen> {
public:
    /// Above the scenes' canvases, below the overlay of scene fades.
    static constexpr int kSortingOrder = 500;

    /// Builds the screen in `world` with the current bests, or brings the open one up to date.
    static LeaderboardScreen& Open(rv::World& world);
    /// The open screen, or null.
    static LeaderboardScreen* Current();

    /// Removes the screen at the end of the frame (the close button).
    void Close();
    /// Reads the bests again from the service.
    void Refresh();
    /// What a row shows: "Drive: 15", "Ferry: -" when no score was reported.
    static std::string RowText(const std::string& modeName, std::optional<int64_t> best);

    rv::Handle<rv::Label> titleLabel;
    rv::Handle<rv::Label> closeLabel;
    rv::Handle<rv::Label> driveRowLabel;
    rv::Handle<rv::Label> ferryRowLabel;

    std::optional<int64_t> driveBest, ferryBest;

    /// Texts follow the selected language every frame, like every label of the game.
    void Update() override;
    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
