#pragma once
// A component the process holds once, such as a music player or a service: every scene brings its
// own, the first stays in charge across scene loads, and the copies of scenes entered later go.
//
//   void MusicBox::Awake() {
//       if (!rv::ClaimProcessInstance(*this, instance)) return;  // a later scene's copy
//       ...                                                      // the one in charge
//   }
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace rv {

/// From the component's Awake: true when `self` is the process's one (now held in `instance`, its
/// object kept across scene loads); false when another one lives, and `self`'s object is then
/// destroyed at the end of the frame.
template <class T>
bool ClaimProcessInstance(T& self, Handle<T>& instance) {
    GameObject& go = self.gameObject();
    if (T* live = instance.Get(); live && live != &self) {
        go.world().Destroy(go);
        return false;
    }
    instance = &self;
    go.world().DontDestroyOnLoad(go);
    return true;
}

}  // namespace rv
