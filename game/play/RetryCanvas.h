#pragma once
// What a course driver asks of the in-game screen: the running score (the text of the HUD's score
// label), the HUD and game-over panels, and the tutorial message. The in-game screen
// (RetryCanvasController) implements it.
#include "engine/core/Component.h"

namespace rovanta {

class RetryCanvas : public rv::Component {
public:
    /// The score of the present run; 0 when a run starts.
    virtual int GetCurrentScore() const = 0;
    /// Adds one point.
    virtual void IncrementCurrentScore() = 0;
    /// Shows the in-play panel.
    virtual void ShowHUDPanel() = 0;
    /// Called on every frame of a game over: the first call stores a new best score, reports the
    /// run and reveals the game-over panel; later calls while it is up do nothing.
    virtual void ShowRetryPanel() = 0;
    /// Shows (true) or hides the tutorial message of the mode.
    virtual void ShowTutorialMessage(bool show) = 0;
    /// The lower edge of the HUD's top row (score, coin counter, pause), screen pixels up from the
    /// bottom, as the screen is laid out now: what the course lays in the air stays below it.
    virtual float GetHUDBottomScreenY() const = 0;
};

}  // namespace rovanta
