#pragma once
// The smallest in-game screen a course driver can count on: a canvas "RetryCanvas" with a score label
// "HUDPanel/ScoreText". The score is the label's text. At a game over it stores a new best score and
// reports the run to the leaderboard once; there is no game-over panel, so a new run starts when the
// game state is set to GameStateNewGame (the autopilot or a test does that).
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/drive/RetryCanvas.h"

namespace rovanta {

class ScoreLabelCanvas : public rv::ComponentT<ScoreLabelCanvas, RetryCanvas> {
public:
    /// Builds "RetryCanvas" with "HUDPanel/ScoreText" and this component on it.
    static ScoreLabelCanvas& AddToScene(rv::World& world);

    rv::Handle<rv::Label> scoreText;
    rv::Handle<rv::GameObject> hudPanelGO;

    int GetCurrentScore() const override;
    void IncrementCurrentScore() override;
    void ShowHUDPanel() override;
    void ShowRetryPanel() override;
    void ShowTutorialMessage(bool show) override;
    /// True between the first ShowRetryPanel of a game over and the next ShowHUDPanel.
    bool IsRetryShown() const { return retryShown_; }

    int ExecutionOrder() const override { return -10; }
    void RemapReferences(const rv::CloneMap& map) override;

private:
    void SetScore(int score);
    bool retryShown_ = false;
};

}  // namespace rovanta
