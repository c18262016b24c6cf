#include "game/shop/SkinToggleScript.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Utilities.h"
#include "game/widgets/LocalizedText.h"

namespace rovanta {

namespace {
rv::CanvasGroup* PictureGroup(rv::Image* picture) {
    return picture ? picture->gameObject().GetComponent<rv::CanvasGroup>() : nullptr;
}
}  // namespace

void SkinToggleScript::Awake() { toggle = gameObject().GetComponent<rv::Toggle>(); }

void SkinToggleScript::UpdateWithSkin(const SkinModel& record) {
    if (!toggle) toggle = gameObject().GetComponent<rv::Toggle>();  // bound before the tile first woke
    skinModel = record;
    SetLocalizedText(skinText.Get(), record.key);
    price = record.price;
    rv::Image* picture = skinImage.Get();
    if (picture) picture->sprite = rv::Sprites::Load(record.imagePreviewPath);
    // A locked tile shows neither name nor picture: only its lock and price.
    const float shown = record.purchased ? 1.0f : 0.0f;
    if (rv::Label* name = skinText.Get()) name->SetAlpha(shown);
    if (rv::CanvasGroup* g = PictureGroup(picture)) g->alpha = shown;
    SetIsUnlocked(record.purchased);
    if (rv::Toggle* t = toggle.Get()) t->interactable = record.purchased;
}

void SkinToggleScript::OnPointerDown(rv::PointerEventData&) { rv::PressScale::Grow(gameObject()); }

void SkinToggleScript::OnPointerUp(rv::PointerEventData& e) {
    rv::PressScale::Shrink(gameObject());
    if (!e.dragging) OnToggleTap();
}

void SkinToggleScript::OnToggleTap() {
    if (!skinModel) return;
    const std::string key = skinModel->key;
    if (skinModel->purchased) {
        // The toggle itself switches on with the same tap, and its group switches the others off.
        Utilities::LogEvent("shop_skin_selected", key, Utilities::kNoParameter);
        MusicBox::PlaySound(SoundNames::kButtonTap2, 0, 1);
        Utilities::UpdateLastSelectedSkin(key);
        return;
    }
    if (Utilities::GetCoinsCount() < price) {
        DOFailUnboxing();
        return;
    }
    Utilities::LogEvent("shop_skin_unlocked", key, Utilities::kNoParameter);
    DoUnlocking();
    if (rv::Toggle* t = toggle.Get()) {
        t->interactable = true;
        if (rv::ToggleGroup* group = t->group()) group->NotifyToggleOn(*t);
        t->SetIsOn(true);
    }
    // The lower balance, the unlocked skin and its selection are saved together. The record counts
    // as unlocked at once, so a second tap during the animation selects it instead of buying again.
    Utilities::BuySkinWithKey(key, price);
    skinModel->purchased = true;
}

void SkinToggleScript::DidFinishUnlocking() {
    ShopButton::DidFinishUnlocking();
    if (rv::Label* name = skinText.Get()) rv::UiTweens::Fade(*name, 1, kRevealSeconds);
    if (rv::CanvasGroup* g = PictureGroup(skinImage.Get())) rv::UiTweens::Fade(*g, 1, kRevealSeconds);
    Utilities::UpdateUnlockedSkinsCount();
}

void SkinToggleScript::RemapReferences(const rv::CloneMap& map) {
    ShopButton::RemapReferences(map);
    skinText = map.Remap(skinText);
    skinImage = map.Remap(skinImage);
    toggle = map.Remap(toggle);
}

}  // namespace rovanta
