#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace rv {

void AnimatorSystem::AfterUpdate(float dt, float unscaledDt) {
    const std::vector<Animator*>& live = Animator::Live();
    // Advancing calls no game code, so the list cannot change while it is walked.
    for (size_t i = 0; i < live.size(); ++i) {
        Animator* a = live[i];
        if (a->IsActiveAndEnabled() && !a->gameObject().IsDestroying()) a->Advance(a->unscaledTime ? unscaledDt : dt);
    }
}

}  // namespace rv
