#pragma once
// What both built-in players do between runs: tap through the tutorial's cards, press replay at game
// over (or ask for the next run where no game-over panel shows), and keep their hands off while paused.
#include "engine/core/World.h"
#include "engine/ui/PanelTapper.h"
#include "game/core/Utilities.h"

namespace rovanta {

class AutopilotPanels {
public:
    /// Frames a shown panel is looked at before its button is tapped.
    static constexpr int kReadFrames = 45;
    /// Frames of a game over without a panel before a new run is asked for.
    static constexpr int kGameOverWaitFrames = 60;

    /// Call first in every frame: lifts the finger of the tap made in the frame before.
    void BeginFrame() { tapper_.BeginFrame(); }

    /// True when this frame belongs to the panels, not to play; `letGo` then runs first, so the player
    /// lets go of whatever it held.
    template <class LetGo>
    bool Walk(rv::World& world, LetGo&& letGo) {
        if (Utilities::currentGameState == GameStateGameOver) {
            letGo();
            if (tapper_.TapWhenShown(world, "RetryCanvas/RetryPanel/ReplayButton",
                                     "RetryCanvas/RetryPanel/ReplayButton"))
                return true;
            // A scene without the game-over panel: a new run is asked for as its replay would ask.
            if (++gameOverFrames_ >= kGameOverWaitFrames) {
                gameOverFrames_ = 0;
                Utilities::currentGameState = GameStateNewGame;
            }
            return true;
        }
        gameOverFrames_ = 0;
        if (Utilities::currentGameState == GameStateInGame && Utilities::currentTutorialState != TutorialStateNone) {
            letGo();
            tapper_.TapWhenShown(world, "RetryCanvas/TutorialPanel", "RetryCanvas/TutorialPanel/Card/OkButton");
            return true;
        }
        tapper_.Reset();
        if (Utilities::currentGameState != GameStateInGame) {
            letGo();
            return true;
        }
        return false;
    }

private:
    rv::PanelTapper tapper_{kReadFrames};
    int gameOverFrames_ = 0;
};

}  // namespace rovanta
