#include "game/core/Utilities.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace rovanta {

namespace {
// How long the game takes to come back to full speed after a pause, in real seconds.
constexpr float kContinueRampSeconds = 0.5f;
// The view's half-height in world units when a scene has no camera yet.
constexpr float kDefaultOrthographicSize = 5.0f;

// The ramp of the last continue, kept so that a pause during it can stop it.
rv::Tween gContinueRamp;
}  // namespace

const std::map<std::string, std::string> Utilities::allLanguages = {
    {"AR", "العربية"},
    {"EN", "English"},
    {"FR", "Français"},
    {"HI", "हिन्दी"},
    // The Russian name is stored as the game has always shown it: a Latin capital P, then Cyrillic.
    {"RU", "P\u0443\u0441\u0441\u043a\u0438\u0439"},
    {"UK", "Українська"},
    {"ZH", "中文"},
};

void Utilities::ResetForTests() {
    if (gContinueRamp.IsActive()) gContinueRamp.Kill();
    gContinueRamp = rv::Tween();
    state = GameWideState{};
    SetUtcNowForTests(std::nullopt);
}

void Utilities::DoPause() {
    // A pause that comes while the game is still speeding up from the last continue must hold:
    // otherwise the ramp would go on writing the time scale and the game would run on under the
    // pause panel.
    if (gContinueRamp.IsActive()) gContinueRamp.Kill();
    currentGameState = GameStatePaused;
    rv::Time::SetTimeScale(0);
}

void Utilities::DoContinue() {
    if (gContinueRamp.IsActive()) gContinueRamp.Kill();
    gContinueRamp = rv::tween::Float(rv::Time::TimeScale(), 1.0f, kContinueRampSeconds,
                                     [](float scale) { rv::Time::SetTimeScale(scale); });
    gContinueRamp.SetEase(rv::Ease::InQuad).SetUnscaled(true);
    currentGameState = GameStateInGame;
}

rv::Vec2 Utilities::GetScreenSize() {
    const rv::Camera* cam = rv::Camera::Main();
    const float height = 2.0f * (cam ? cam->orthographicSize : kDefaultOrthographicSize);
    const float width = height * float(rv::Screen::Width()) / float(rv::Screen::Height());
    return {width, height};
}

}  // namespace rovanta
