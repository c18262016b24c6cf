#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace rv {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

bool Graphic::HitTest(Vec2 px) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(px);
}

}  // namespace rv
