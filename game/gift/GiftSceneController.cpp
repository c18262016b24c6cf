#include "game/gift/GiftSceneController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/SoundNames.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "game/widgets/CoinButtonController.h"
#include "game/widgets/LocalizedText.h"

namespace rovanta {

using rv::GameObject;

namespace {

constexpr const char* kSkinPreviewFolder = "Shop Scene/Skin Previews/";
// The flying coins: each waits, pops in (a pulse to kCoinPopScale and back, a fade in), waits
// again and flies to the counter, then fades out as it arrives. Seconds.
constexpr float kCoinFlightMin = 0.3f, kCoinFlightMax = 0.5f;
constexpr float kCoinWait1Min = 0.4f, kCoinWait1Max = 0.6f;
constexpr float kCoinWait2Min = 0.5f, kCoinWait2Max = 1.0f;
constexpr float kCoinFadeSeconds = 0.4f;
constexpr float kCoinFadeOutSeconds = 0.2f;
constexpr float kCoinPopScale = 1.5f;
constexpr float kCoinPopSeconds = 0.2f;
// A flying coin's size on the canvas: about the counter's own coin.
constexpr float kFlyingCoinSize = 96;
// The pointer's tick.
constexpr float kTickVolume = 0.5f;

}  // namespace

// --- The wheel's rules ---------------------------------------------------------------------------

float GiftSceneController::SlowDown(float m) {
    if (m >= 45) return m / 6;
    if (m <= 1) return m - 0.01f;
    if (m <= 3) return m - 0.05f;
    return m - 0.1f;
}

int GiftSceneController::SectionAt(float angle) {
    const int s = int(std::floor(angle / kSectionDegrees));
    return s < 0 ? 0 : s >= kSectionCount ? kSectionCount - 1 : s;
}

GiftSceneController::SpinOutcome GiftSceneController::PredictSpin(float angle, float startSpeed) {
    // The same arithmetic as the physics steps below, so the prediction is where the wheel stops.
    SpinOutcome out;
    float m = startSpeed;
    while (m > 0) {
        angle = rv::math::WrapDegrees(angle - m);
        out.turnedDegrees += m;
        m = SlowDown(m);
        ++out.steps;
    }
    out.stopAngle = angle;
    out.section = SectionAt(angle);
    return out;
}

float GiftSceneController::WheelAngle() const {
    const rv::Button* wheel = wheelButton.Get();
    return wheel ? wheel->gameObject().transform().localRotation() : 0;
}

int GiftSceneController::GetWinningCoinsCount() const {
    const int section = SectionAt(WheelAngle());
    return section < int(gifts.size()) ? gifts[size_t(section)] : 0;
}

// --- Lifecycle ------------------------------------------------------------------------------------

void GiftSceneController::Start() {
    rv::Time::SetTimeScale(1);
    gifts.assign(kGifts.begin(), kGifts.end());
    if (rv::Button* wheel = wheelButton.Get()) {
        rv::Transform& t = wheel->gameObject().transform();
        t.SetLocalRotation(t.localRotation() + kStartTurn);
    }
    // The menu remembers itself before it opens the wheel; opened any other way, the way back is
    // the menu too, rather than a button that leads nowhere.
    if (Utilities::GetPreviousSceneName().empty()) Utilities::UpdatePreviousSceneName(Constants::MainScene);
    // The menu's music plays on (a scene opened straight away starts it).
    MusicBox::PlayMusic(Constants::MainMusicKey, true);
}

void GiftSceneController::Update() {
    SetLocalizedText(titleText.Get(), TextKeys::kGiftTitle);
    SetLocalizedText(titleShadowText.Get(), TextKeys::kGiftTitle);
    SetLocalizedText(descriptionText.Get(), TextKeys::kGiftDescription);
    SetLocalizedText(takeButtonText.Get(), TextKeys::kOkButton);
    if (SwipeUpdate() != SwipeDirectionNone) OnWheelTapped();
}

void GiftSceneController::FixedUpdate() {
    AnimateSpinningWheel();
    AnimateArrow();
}

// --- The spin ---------------------------------------------------------------------------------------

void GiftSceneController::OnWheelTapped() {
    if (alreadySpinned) return;
    if (rv::Button* wheel = wheelButton.Get()) wheel->interactable = false;
    SpinTheWheel();
}

void GiftSceneController::SpinTheWheel() {
    multiplier = float(rv::random::Range(kMinStartSpeed, kMaxStartSpeed + 1));
    alreadySpinned = true;
    // The start speed decides the prize: it is booked with the next gift time in one save, and paid
    // when the wheel stops (or at the next start of the game, should this one end first).
    const SpinOutcome spin = PredictSpin(WheelAngle(), multiplier);
    const int prize = spin.section < int(gifts.size()) ? gifts[size_t(spin.section)] : 0;
    Utilities::StartGiftSpin(prize);
    RV_LOG_INFO("GIFT", "spin at %.0f degrees a step: stops in section %d after %d steps", double(multiplier),
                spin.section, spin.steps);
}

void GiftSceneController::AnimateSpinningWheel() {
    if (multiplier > 0) {
        if (rv::Button* wheel = wheelButton.Get()) {
            rv::Transform& t = wheel->gameObject().transform();
            t.SetLocalRotation(t.localRotation() - multiplier);  // clockwise as the player sees it
        }
        multiplier = SlowDown(multiplier);
    } else if (alreadySpinned && !isFinished) {
        ShowResultView();
    }
}

void GiftSceneController::AnimateArrow() {
    if (!alreadySpinned || isFinished) return;
    const float z = WheelAngle();
    const int section = int(std::floor(z / kSectionDegrees));
    const float margin = multiplier < kSlowTickSpeed ? kSlowTickMargin : kTickMargin;
    // Near a border (0 and 360 count as one), and not ticked for this section just before.
    const bool nearBorder = int(std::floor((z + margin) / kSectionDegrees)) != section ||
                            int(std::floor((z - margin) / kSectionDegrees)) != section;
    if (!nearBorder || section == lastArrowShakeMadeForSection) return;
    MusicBox::PlaySound(SoundNames::kArrowTick, 0, kTickVolume);
    if (GameObject* arrow = arrowImage.Get())
        if (auto* anim = arrow->GetComponent<rv::Animator>()) anim->Restart("ArrowShake");
    lastArrowShakeMadeForSection = section;
    Utilities::DoHaptic(HapticKindMediumImpact);
}

// --- The prize ----------------------------------------------------------------------------------------

void GiftSceneController::ShowResultView() {
    isFinished = true;
    const int v = GetWinningCoinsCount();
    const int booked = Utilities::GetPendingGiftPrize();
    if (booked != 0 && booked != v) RV_LOG_WARN("GIFT", "the wheel stopped on %d, but %d was booked", v, booked);
    if (v > 0) {
        Utilities::LogEvent("gift_won_coins", std::nullopt, v);
        ShowStarMessage();
        AnimateCoinsFlying(v);
        if (rv::Label* l = coinText.Get()) {
            l->rtl = false;
            l->SetText("+" + std::to_string(v));
        }
    } else if (v == kFactPrize) {
        MusicBox::PlaySound(SoundNames::kSuccessUnlock, 0, 1);
        const FactModel fact = WinRandomFact();
        Utilities::ClearPendingGiftPrizeWithNextSave();
        if (fact.key.empty()) {
            // No facts to give (the catalogue is missing): the prize panel still leads back.
            RV_LOG_WARN("GIFT", "the wheel stopped on a fact, but there is no fact to give");
            Utilities::UpdateIsAbilityToBuySomething();
            rv::Prefs::Save();
            ShowStarMessage();
            return;
        }
        Utilities::PurchaseInShop(fact.key);
        auto* message = didYouKnowMessagePanel ? didYouKnowMessagePanel->GetComponent<DidYouKnowMessageController>()
                                               : nullptr;
        if (message) {
            message->goPreviouseSceneOnTap = true;
            message->ShowWithMessage(Utilities::LocalizedString(fact.key));
        } else {
            RV_LOG_WARN("GIFT", "no fact panel in the scene; the fact %s is unlocked unseen", fact.key.c_str());
            ShowStarMessage();
        }
        Utilities::LogEvent("gift_won_fact", fact.key, -1);
    } else if (v == kSkinPrize) {
        MusicBox::PlaySound(SoundNames::kSuccessUnlock, 0, 1);
        ShowStarMessage();
        const SkinModel skin = WinRandomSkin();
        Utilities::ClearPendingGiftPrizeWithNextSave();
        Utilities::PurchaseInShop(skin.key);
        Utilities::UpdateLastSelectedSkin(skin.key);
        SetLocalizedText(coinText.Get(), skin.key);
        if (rv::Image* image = coinImage.Get()) {
            image->sprite = rv::Sprites::Load(kSkinPreviewFolder + skin.key);
            image->SetNativeSize();
        }
        Utilities::LogEvent("gift_won_skin", skin.key, -1);
    }
}

namespace {

// Uniformly one of the locked items when two or more are locked; otherwise any item from index
// `firstFallback` on (so with one locked, the prize may be an item already owned).
template <class Model>
Model PickPrize(std::vector<Model> all, int firstFallback, const char* kind) {
    std::vector<const Model*> locked;
    for (const Model& m : all)
        if (!m.purchased) locked.push_back(&m);
    if (locked.size() >= 2) return *locked[size_t(rv::random::Range(0, int(locked.size())))];
    const int count = int(all.size());
    if (count <= firstFallback) {
        // A catalogue too short to draw from: its first item, or none.
        RV_LOG_WARN("GIFT", "the %s catalogue has %d entries; nothing to draw from", kind, count);
        return count > 0 ? all.front() : Model{};
    }
    return all[size_t(rv::random::Range(firstFallback, count))];
}

}  // namespace

SkinModel GiftSceneController::WinRandomSkin() { return PickPrize(Utilities::GetAllSkinModels(), 1, "skins"); }

FactModel GiftSceneController::WinRandomFact() { return PickPrize(Utilities::GetAllFactModels(), 0, "facts"); }

void GiftSceneController::ShowStarMessage() {
    if (GameObject* panel = starPanel.Get()) Utilities::ShowModalCanvasWithAnimation(*panel, kStarPanelPop);
    if (rv::Image* star = starImage.Get()) {
        GameObject& go = star->gameObject();
        rv::Sequence pulse = rv::tween::NewSequence();
        pulse.Append(rv::tween::Scale(go, kStarPulseScale, kStarPulseUpSeconds))
            .Append(rv::tween::Scale(go, 1.0f, kStarPulseDownSeconds))
            .SetLoops(-1);
    }
    if (rv::Button* take = takeButton.Get()) {
        // From the screen's bottom edge straight below it up to its place. Its place is kept in its
        // panel's space: the panel is still growing, so a place on the screen read now would be off.
        GameObject& go = take->gameObject();
        rv::Transform& t = go.transform();
        const rv::Vec3 p = t.localPosition();
        rv::Vec3 bottom = p;
        if (rv::Transform* parent = t.parent()) bottom = parent->InverseTransformPoint({t.position().x, 0, 0});
        rv::tween::LocalMove(go, p, kTakeButtonSlideSeconds);
        t.SetLocalPosition({p.x, bottom.y, p.z});
    }
}

void GiftSceneController::AnimateCoinsFlying(int coinsNeedToAdd) {
    GameObject* coin = coinImage ? &coinImage->gameObject() : nullptr;
    GameObject* counter = coinButton.Get();
    GameObject* parent = canvas.Get();
    // The prize is paid at once, before any coin arrives; its save also clears the booked prize.
    Utilities::ClearPendingGiftPrizeWithNextSave();
    if (auto* coins = counter ? counter->GetComponent<CoinButtonController>() : nullptr) {
        coins->UpdateCoinsWithSum(coinsNeedToAdd);
    } else {
        RV_LOG_WARN("GIFT", "no coin counter; the %d coins are paid without it", coinsNeedToAdd);
        Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(coinsNeedToAdd));
        Utilities::UpdateIsAbilityToBuySomething();
    }
    if (!coin || !counter || !parent) return;

    const rv::Vec3 target = counter->transform().position();
    const rv::Vec3 origin = coin->transform().position();
    // A fifth of the screen's width in pixels, as the camera shows it.
    const rv::Camera* camera = rv::Camera::Main();
    const rv::Vec2 screen = Utilities::GetScreenSize();
    const float a = camera ? camera->WorldToScreenPoint({screen.x, screen.y, 0}).x / 5 : 0;
    for (int i = 0; i < kFlyingCoinCount; ++i) {
        GameObject& copy = rv::Instantiate(*coin, origin, parent);
        copy.transform().SetLocalScale({1, 1, 1});
        if (auto* rect = copy.GetComponent<rv::RectTransform>()) rect->SetSizeDelta({kFlyingCoinSize, kFlyingCoinSize});
        rv::Image* image = copy.GetComponent<rv::Image>();
        if (image) image->SetAlpha(0);
        copy.transform().SetPosition(
            {rv::random::Range(origin.x - a, origin.x + a), rv::random::Range(origin.y - a, origin.y + a), origin.z});
        const float flight = rv::random::Range(kCoinFlightMin, kCoinFlightMax);
        const float wait1 = rv::random::Range(kCoinWait1Min, kCoinWait1Max);
        const float wait2 = rv::random::Range(kCoinWait2Min, kCoinWait2Max);
        rv::Handle<GameObject> h = &copy;
        rv::Sequence s = rv::tween::NewSequence();
        s.AppendInterval(wait1)
            .AppendCallback([h] {
                GameObject* g = h.Get();
                if (!g) return;
                rv::Sequence pop = rv::tween::NewSequence();
                pop.Append(rv::tween::Scale(*g, kCoinPopScale, kCoinPopSeconds))
                    .Append(rv::tween::Scale(*g, 1.0f, kCoinPopSeconds));
                if (auto* img = g->GetComponent<rv::Image>()) rv::UiTweens::Fade(*img, 1, kCoinFadeSeconds);
            })
            .AppendInterval(wait2)
            .Append(rv::tween::Move(copy, target, flight));
        s.SetTarget(copy);
        if (image) {
            rv::Sequence out = rv::tween::NewSequence();
            out.AppendInterval(flight + wait1 + wait2 + kCoinFadeSeconds - kCoinFadeOutSeconds)
                .Append(rv::UiTweens::Fade(*image, 0, kCoinFadeOutSeconds));
        }
    }
}

void GiftSceneController::OnTakeItButtonTapped() { Utilities::LoadPreviousScene(); }

bool GiftSceneController::OnBackKey() {
    if (!alreadySpinned) {
        Utilities::LoadPreviousScene();
        return true;
    }
    const GameObject* panel = starPanel.Get();
    const rv::CanvasGroup* group = panel ? panel->GetComponent<rv::CanvasGroup>() : nullptr;
    if (!isFinished || !group || !group->interactable) return false;
    if (rv::Button* take = takeButton.Get()) take->onClick.Invoke();
    return true;
}

void GiftSceneController::RemapReferences(const rv::CloneMap& map) {
    wheelButton = map.Remap(wheelButton);
    arrowImage = map.Remap(arrowImage);
    starImage = map.Remap(starImage);
    takeButton = map.Remap(takeButton);
    coinImage = map.Remap(coinImage);
    coinText = map.Remap(coinText);
    didYouKnowMessagePanel = map.Remap(didYouKnowMessagePanel);
    starPanel = map.Remap(starPanel);
    coinButton = map.Remap(coinButton);
    canvas = map.Remap(canvas);
    takeButtonText = map.Remap(takeButtonText);
    titleText = map.Remap(titleText);
    titleShadowText = map.Remap(titleShadowText);
    descriptionText = map.Remap(descriptionText);
}

}  // namespace rovanta
