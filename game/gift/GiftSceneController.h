#pragma once
// The daily gift: a wheel of eight prizes spun once a visit, by a tap on the wheel or a swipe
// anywhere. It slows down over a few seconds of physics steps while the pointer ticks past the
// section borders; the section that ends under the pointer pays coins (they fly to the counter), a
// skin (unlocked and put on) or a fact (shown in the did-you-know panel). The spin starts the
// six-hour wait for the next gift and books its prize at once, so a game closed mid-spin still pays.
// Every reference is set by the scene (game/scenes/GiftScene.cpp).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/FactModel.h"
#include "game/core/SkinModel.h"
#include "game/core/panels/ModalPanels.h"
#include "game/drive/GestureRecognizer.h"

namespace rv {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace rv

namespace rovanta {

class GiftSceneController : public rv::ComponentT<GiftSceneController>, public GestureRecognizer {
public:
    /// Sections of the wheel, and the degrees each spans.
    static constexpr int kSectionCount = 8;
    static constexpr float kSectionDegrees = 360.0f / kSectionCount;
    /// The prizes in section order: coins when positive, kSkinPrize a random skin, kFactPrize a
    /// random fact.
    static constexpr int kSkinPrize = -1;
    static constexpr int kFactPrize = -2;
    static constexpr std::array<int, kSectionCount> kGifts = {kSkinPrize, 10, 250, 100, kFactPrize, 500, 250, 100};
    /// The wheel starts turned by half a section back, so the pointer stands in the middle of the last
    /// section (angle 337.5).
    static constexpr float kStartTurn = kSectionDegrees * -0.5f;
    /// Start speeds, degrees in the first physics step: a whole number from the first to the last.
    static constexpr int kMinStartSpeed = 360;
    static constexpr int kMaxStartSpeed = 719;
    /// The pointer ticks this close to a section border (degrees): nearer once the wheel is slow.
    static constexpr float kTickMargin = 7;
    static constexpr float kSlowTickMargin = 3;
    static constexpr float kSlowTickSpeed = 3;
    /// Coins that fly from the prize to the counter when coins are won.
    static constexpr int kFlyingCoinCount = 11;
    /// The prize panel grows in from 0.6 and fades in, more slowly than a modal panel; the star
    /// pulses to kStarPulseScale and back.
    static constexpr panels::ModalPopSettings kStarPanelPop{.outScale = 0.6f, .seconds = 0.5f};
    static constexpr float kStarPulseScale = 1.1f;
    static constexpr float kStarPulseUpSeconds = 0.5f;
    static constexpr float kStarPulseDownSeconds = 0.7f;
    /// The take-it button slides up from the screen's bottom edge over this.
    static constexpr float kTakeButtonSlideSeconds = 0.4f;

    /// What a spin from `angle` (degrees) at `startSpeed` does: how many physics steps the wheel
    /// turns, by how much in all, where it stops and the section under the pointer then.
    struct SpinOutcome {
        int steps = 0;
        double turnedDegrees = 0;
        float stopAngle = 0;
        int section = 0;
    };
    static SpinOutcome PredictSpin(float angle, float startSpeed);
    /// The speed of the next step after a step at `multiplier`: a sixth while 45 or more, then down
    /// by 0.1, 0.05 below 3 and 0.01 below 1 a step.
    static float SlowDown(float multiplier);
    /// The section under the pointer at the wheel's angle (degrees in [0, 360)).
    static int SectionAt(float angle);

    GiftSceneController() { SWIPE_VELOCITY = 300; }

    // --- Scene-set references -------------------------------------------------------------------
    /// The wheel: a round image that is also a button; turning its object turns the wheel.
    rv::Handle<rv::Button> wheelButton;
    /// The fixed pointer; its animator plays "ArrowShake".
    rv::Handle<rv::GameObject> arrowImage;
    /// The star behind the prize, pulsing while the prize is shown.
    rv::Handle<rv::Image> starImage;
    rv::Handle<rv::Button> takeButton;
    /// The prize's picture (a coin, or the won skin) and its caption ("+250", or the skin's name).
    rv::Handle<rv::Image> coinImage;
    rv::Handle<rv::Label> coinText;
    /// The did-you-know message panel that presents a won fact.
    rv::Handle<rv::GameObject> didYouKnowMessagePanel;
    /// The prize panel (star, prize, caption, take-it button), with a group setting.
    rv::Handle<rv::GameObject> starPanel;
    /// The coin counter, where the flying coins land.
    rv::Handle<rv::GameObject> coinButton;
    /// The canvas the flying coins are made under.
    rv::Handle<rv::GameObject> canvas;
    rv::Handle<rv::Label> takeButtonText, titleText, descriptionText;
    /// The title's shadow, which shows the same text.
    rv::Handle<rv::Label> titleShadowText;

    // --- State ----------------------------------------------------------------------------------
    /// Degrees the wheel turns in the next physics step; 0 before the spin.
    float multiplier = 0;
    bool alreadySpinned = false;
    /// The wheel has stopped and its prize was given.
    bool isFinished = false;
    std::vector<int> gifts;
    /// The section the pointer last ticked for.
    int lastArrowShakeMadeForSection = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// The wheel's tap (also called by a swipe): spins it, once a visit.
    void OnWheelTapped();
    /// The take-it button: back to the remembered scene.
    void OnTakeItButtonTapped();
    /// Esc, or the phone's back button: before the spin the player leaves, the gift still due; while
    /// the wheel turns nothing happens; once the prize panel is up it takes the prize. True when it
    /// acted. (A won fact's own panel answers the key first.)
    bool OnBackKey();
    /// The prize of the section under the pointer.
    int GetWinningCoinsCount() const;
    /// With two or more locked skins one of them, else any skin but the catalogue's first.
    static SkinModel WinRandomSkin();
    /// With two or more locked facts one of them, else any fact.
    static FactModel WinRandomFact();

    void RemapReferences(const rv::CloneMap& map) override;

private:
    void SpinTheWheel();
    void AnimateSpinningWheel();
    void AnimateArrow();
    void ShowResultView();
    void ShowStarMessage();
    void AnimateCoinsFlying(int coinsNeedToAdd);
    float WheelAngle() const;
};

}  // namespace rovanta
