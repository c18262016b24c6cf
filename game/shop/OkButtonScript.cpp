#include "game/shop/OkButtonScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/core/TextKeys.h"
#include "game/widgets/LocalizedText.h"

namespace rovanta {

void OkButtonScript::Awake() {
    SetLocalizedText(okFactButtonText.Get(), TextKeys::kOkButton);
    if (rv::GameObject* face = image.Get()) startPos = face->transform().localPosition();
}

void OkButtonScript::OnPointerDown() {
    if (rv::GameObject* face = image.Get()) rv::tween::LocalMoveY(*face, 0, kPressSeconds);
}

void OkButtonScript::OnPointerUp() {
    if (rv::GameObject* face = image.Get()) rv::tween::LocalMoveY(*face, startPos.y, kPressSeconds);
}

void OkButtonScript::RemapReferences(const rv::CloneMap& map) {
    image = map.Remap(image);
    okFactButtonText = map.Remap(okFactButtonText);
}

}  // namespace rovanta
