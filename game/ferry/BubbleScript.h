#pragma once
// One falling bubble of ferry mode. The first time its soft body touches anything solid inside the
// screen's width (a wave, another bubble) it scores a point, pops up a plus-one, turns harmless
// and bursts half a second later; one that reaches the ferry first ends the run (FerryController).
// It dims once scored, and while Defence protects the ferry it fades, blinking in Defence's last
// seconds.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"

namespace rovanta {

class BubbleScript : public rv::ComponentT<BubbleScript> {
public:
    /// Opacity of a scored bubble, and of an unscored one while Defence is on.
    static constexpr float kFadedAlpha = 0.3f;
    /// Seconds of the fades: to faded, and back to solid.
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kShowSeconds = 0.1f;
    /// Defence seconds left from which unscored bubbles blink, and the length of one blink.
    static constexpr float kBlinkFrom = 3;
    static constexpr float kBlinkSeconds = 0.5f;
    /// Seconds from the scoring touch to the burst, and the burst's life.
    static constexpr float kBoomDelay = 0.5f;
    static constexpr float kBoomLife = 0.5f;
    /// The plus-one appears this far below the bubble's centre.
    static constexpr float kPlusOneDrop = 1.2f;

    /// The HUD's score label, found at "RetryCanvas/HUDPanel/ScoreText".
    rv::Handle<rv::Label> scoreText;
    /// The bubble has touched something solid: it scored and no longer harms the ferry.
    bool isScored = false;
    rv::Handle<rv::MeshRenderer> meshRenderer;
    /// Templates: the plus-one pop-up (state "PlusOneAppearance") and the burst.
    rv::Handle<rv::GameObject> plusOneGO;
    rv::Handle<rv::GameObject> bubbleBoomGO;
    /// The end-of-Defence blink runs on this bubble.
    bool isBlinking = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const rv::Collision2D& collision) override;
    void RemapReferences(const rv::CloneMap& map) override;

private:
    void DoBubbleBoom();
    void FadeTowards(float alpha, float seconds);
    void StartBlink();
};

}  // namespace rovanta
