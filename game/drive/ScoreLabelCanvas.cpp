#include "game/drive/ScoreLabelCanvas.h"

#include <charconv>

#include "engine/ui/UiFactory.h"
#include "game/core/Utilities.h"
#include "game/services/SocialBox.h"

namespace rovanta {

ScoreLabelCanvas& ScoreLabelCanvas::AddToScene(rv::World& world) {
    rv::GameObject& canvas = rv::UiFactory::Canvas(world, "RetryCanvas", 10);
    rv::GameObject& hud = rv::UiFactory::Panel(canvas, "HUDPanel");
    rv::Label& score = rv::UiFactory::Text(hud, "ScoreText", "0", 110, {0.5f, 1}, {0, -100}, {500, 150});
    auto& self = canvas.AddComponent<ScoreLabelCanvas>();
    self.scoreText = &score;
    self.hudPanelGO = &hud;
    return self;
}

int ScoreLabelCanvas::GetCurrentScore() const {
    const rv::Label* l = scoreText.Get();
    if (!l) return 0;
    const std::string& t = l->text();
    int value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

void ScoreLabelCanvas::SetScore(int score) {
    if (rv::Label* l = scoreText.Get()) l->SetText(std::to_string(score));
}

void ScoreLabelCanvas::IncrementCurrentScore() { SetScore(GetCurrentScore() + 1); }

void ScoreLabelCanvas::ShowHUDPanel() {
    // A new run starts from nothing: the score is the label, so it goes back to 0 here.
    if (retryShown_) SetScore(0);
    retryShown_ = false;
    if (rv::GameObject* hud = hudPanelGO.Get()) hud->SetActive(true);
}

void ScoreLabelCanvas::ShowRetryPanel() {
    if (retryShown_) return;
    retryShown_ = true;
    const int score = GetCurrentScore();
    if (score > Utilities::GetBestLocalScore()) Utilities::UpdateBestLocalScore(score);
    SocialBox::UpdateLeaderboardScore(score);
}

void ScoreLabelCanvas::ShowTutorialMessage(bool) {}

void ScoreLabelCanvas::RemapReferences(const rv::CloneMap& map) {
    scoreText = map.Remap(scoreText);
    hudPanelGO = map.Remap(hudPanelGO);
}

}  // namespace rovanta
