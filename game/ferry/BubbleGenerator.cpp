#include "game/ferry/BubbleGenerator.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/SoftBody2D.h"
#include "game/core/Utilities.h"

namespace rovanta {

float BubbleGenerator::WidthFor(BubbleSize bubbleSize, float w) {
    switch (bubbleSize) {
        case TinyBubbleSize: return w * 0.125f;
        case SmallBubbleSize: return w * 0.25f;
        case MediumBubbleSize: return w / 3;
        case BigBubbleSize: return w * 0.5f;
        case HugeBubbleSize: return w;
    }
    return w * 0.25f;
}

float BubbleGenerator::BaseGravityFor(BubbleSize bubbleSize) {
    switch (bubbleSize) {
        case TinyBubbleSize: return 0.9f;
        case SmallBubbleSize: return 0.6f;
        case MediumBubbleSize: return 0.3f;
        case BigBubbleSize:
        case HugeBubbleSize: return 0.1f;
    }
    return 0.6f;
}

rv::Vec2 BubbleGenerator::ClearPlace(float y, float radius, float screenWidth) {
    // Two bubbles made inside each other would burst at once above the screen, scoring unseen
    // points, and their bodies would tangle: the x is drawn again while it lands on a live bubble.
    auto overlaps = [&](float x) {
        bool hit = false;
        Utilities::bubbles.ForEach([&](rv::GameObject& other) {
            const auto* soft = other.GetComponent<rv::SoftBody2D>();
            const float r = soft && soft->sprite
                                ? soft->sprite->worldSize().x * std::fabs(other.transform().lossyScale().x) / 2
                                : 0;
            const rv::Vec3 p = other.transform().position();
            if (rv::Vec2::Distance({x, y}, {p.x, p.y}) < radius + r) hit = true;
        });
        return hit;
    };
    float x = rv::random::Range(0.0f, screenWidth);
    for (int i = 0; i < kPlacementTries && overlaps(x); ++i) x = rv::random::Range(0.0f, screenWidth);
    return {x, y};
}

rv::GameObject* BubbleGenerator::GenerateBubble(BubbleSize bubbleSize, float currentScore) {
    const rv::GameObject* templ = bubbleGO.Get();
    if (!templ) return nullptr;
    rv::GameObject& bubble = templ->world().Instantiate(*templ);
    auto* soft = bubble.GetComponent<rv::SoftBody2D>();
    const rv::Vec2 screen = Utilities::GetScreenSize();
    const rv::Vec2 size = soft && soft->sprite ? soft->sprite->worldSize() : rv::Vec2{1, 1};
    const float templateScale = bubble.transform().localScale().x;
    const float width = WidthFor(bubbleSize, screen.x);
    const rv::Vec2 at = ClearPlace(screen.y + size.y * templateScale * 0.5f, width / 2, screen.x);
    bubble.transform().SetPosition({at.x, at.y, 0});
    const float scale = GetNewScaleForWidth(width, size.x);
    bubble.transform().SetLocalScale({scale, scale, 1});
    if (soft) soft->SetGravityScale(BaseGravityFor(bubbleSize) + currentScore * kGravityPerPoint);
    bubble.SetActive(true);
    Utilities::bubbles.Add(bubble);
    return &bubble;
}

}  // namespace rovanta
