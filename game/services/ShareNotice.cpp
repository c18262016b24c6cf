#include "game/services/ShareNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Palette.h"

namespace rovanta {
namespace {
rv::Handle<ShareNotice> gCurrent;
// Ink at 85 % behind cloud-white text, as a strip along the bottom edge of the 1920 x 1080 layout,
// under the game-over panel's Play again button (whose foot is 105 units up), never over it.
constexpr rv::Color kBack = look::kInk.WithAlpha(0.85f);
constexpr rv::Vec2 kSize{760, 90};
constexpr float kBottomMargin = 8;

void Fade(rv::GameObject& root, float holdSeconds) {
    rv::tween::Kill(root);
    auto* group = root.GetComponent<rv::CanvasGroup>();
    group->alpha = 1;
    rv::Handle<rv::GameObject> h(root);
    rv::tween::ObjectFloat(
        root, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, ShareNotice::kFadeSeconds)
        .SetDelay(holdSeconds)
        .SetUnscaled(true)
        .OnComplete([h] {
            if (rv::GameObject* g = h.Get()) g->world().Destroy(*g);
        });
}
}  // namespace

ShareNotice* ShareNotice::Current() { return gCurrent.Get(); }

const std::string& ShareNotice::Message() const {
    static const std::string kNone;
    const rv::GameObject* text = gameObject().Find("Panel/Text");
    const rv::Label* label = text ? text->GetComponent<rv::Label>() : nullptr;
    return label ? label->text() : kNone;
}

ShareNotice& ShareNotice::Show(rv::World& world, const std::string& message, float holdSeconds) {
    ShareNotice* notice = gCurrent.Get();
    if (!notice) {
        rv::GameObject& root = world.CreateObject("ShareNotice");
        root.AddComponent<rv::RectTransform>();
        root.AddComponent<rv::Canvas>().sortingOrder = kSortingOrder;
        auto& group = root.AddComponent<rv::CanvasGroup>();
        group.interactable = false;
        group.blocksRaycasts = false;

        rv::GameObject& panel = world.CreateObject("Panel", &root);
        panel.AddComponent<rv::RectTransform>().Place({0.5f, 0}, {0.5f, 0}, {0, kBottomMargin}, kSize);
        panel.AddComponent<rv::Image>(nullptr, kBack).raycastTarget = false;

        rv::GameObject& text = world.CreateObject("Text", &panel);
        text.AddComponent<rv::RectTransform>().Stretch(24, 8, 24, 8);
        auto& label = text.AddComponent<rv::Label>("", 44);
        label.align = rv::TextAlign::Center;
        label.verticalAlign = rv::TextVerticalAlign::Middle;
        label.bestFit = true;

        notice = &root.AddComponent<ShareNotice>();
        gCurrent = notice;
    }
    if (rv::GameObject* text = notice->gameObject().Find("Panel/Text"))
        if (auto* label = text->GetComponent<rv::Label>()) label->SetText(message);
    Fade(notice->gameObject(), holdSeconds);
    return *notice;
}

}  // namespace rovanta
