#include "game/gift/GiftAutopilot.h"

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/gift/GiftSceneController.h"

namespace rovanta {

namespace {
constexpr int kFinger = 0;
// The swipe on the phone platforms: one quick step of the finger, in pixels (at 60 frames a second,
// far above the wheel's 300 pixels a second).
constexpr float kSwipeStep = 120;
constexpr const char* kWheelPath = "GiftCanvas/WheelHolder/Wheel";
constexpr const char* kTakePath = "GiftCanvas/StarPanel/Card/TakeButton";
constexpr const char* kFactButtonPath = "GiftCanvas/DidYouKnowMessagePanel/Card/OkButton";
}  // namespace

bool GiftAutopilot::TapWhenShown(rv::World& world, const char* path, int frames) {
    const rv::GameObject* go = world.Find(path);
    const rv::RectTransform* rect = go ? go->GetComponent<rv::RectTransform>() : nullptr;
    if (!rect || !go->activeInHierarchy() || rv::CanvasGroup::EffectiveAlpha(*go) < 1 ||
        !rv::CanvasGroup::AllowsInteraction(*go) || !rv::CanvasGroup::AllowsRaycasts(*go)) {
        shownFrames_ = 0;
        return false;
    }
    if (++shownFrames_ < frames) return false;
    shownFrames_ = 0;
    fingerAt_ = rect->ScreenPosition();
    rv::Input::FingerDown(kFinger, fingerAt_);
    fingerStage_ = 1;
    return true;
}

void GiftAutopilot::BeforeFrame(rv::World& world) {
    if (world.SceneLoadCount() != sceneLoad_) {
        // A new visit: the wheel is spun once more.
        sceneLoad_ = world.SceneLoadCount();
        spun_ = false;
        shownFrames_ = 0;
    }
    if (fingerStage_ == 1 && swiping_) {
        fingerAt_.x += kSwipeStep;
        rv::Input::FingerMove(kFinger, fingerAt_);
        fingerStage_ = 2;
        return;
    }
    if (fingerStage_ > 0) {
        rv::Input::FingerUp(kFinger, fingerAt_);
        fingerStage_ = 0;
        swiping_ = false;
        return;
    }
    const auto* wheel = world.FindComponent<GiftSceneController>();
    if (!wheel) return;
    if (!spun_) {
        // kLookFrames is longer than the scene's opening fade, whose overlay takes every touch.
        swiping_ = rv::Input::IsMobilePlatform();
        if (TapWhenShown(world, kWheelPath, kLookFrames)) spun_ = true;
        return;
    }
    if (!wheel->isFinished) return;
    // A fact comes in its own panel; every other prize in the prize panel.
    const rv::GameObject* stars = wheel->starPanel.Get();
    const bool prizePanel = stars && rv::CanvasGroup::AllowsInteraction(*stars);
    TapWhenShown(world, prizePanel ? kTakePath : kFactButtonPath, kReadFrames);
}

}  // namespace rovanta
