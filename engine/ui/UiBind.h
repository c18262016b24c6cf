#pragma once
// Binding a control's event to a member function of a component: the listener holds handles, so it
// does nothing once the component (or the bound object) is gone.
//
//   Bind(play.onClick, ctl, &MenuController::OnPlayTapped);
//   Bind(gift.onClick, ctl, &MenuController::OnGiftButtonTap, gift.gameObject());   // told which button
//   BindPressRelease(home, back, &BackButton::OnPointerDown, &BackButton::OnPointerUp);
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

namespace rv {

/// `event` calls `handler` on `target` while `target` exists; the event's own arguments are dropped
/// unless the handler takes them (a toggle's state).
template <class C, class R, class... HandlerArgs, class... EventArgs>
void Bind(UiEvent<EventArgs...>& event, std::type_identity_t<C>& target, R (C::*handler)(HandlerArgs...)) {
    event.AddListener([h = Handle<C>(&target), handler](EventArgs... args) {
        if (C* c = h.Get()) {
            if constexpr (sizeof...(HandlerArgs) == 0)
                (c->*handler)();
            else
                (c->*handler)(args...);
        }
    });
}

/// `event` calls `handler(*go)` on `target` while both exist (a handler that is told which button).
template <class C, class R, class... EventArgs>
void Bind(UiEvent<EventArgs...>& event, std::type_identity_t<C>& target, R (C::*handler)(GameObject&), GameObject& go) {
    event.AddListener([h = Handle<C>(&target), g = Handle<GameObject>(&go), handler](EventArgs...) {
        C* c = h.Get();
        GameObject* o = g.Get();
        if (c && o) (c->*handler)(*o);
    });
}

/// The button's press and release call `down` and `up` on `target` with the button's object (a press
/// effect kept by the controller).
template <class C, class R1, class R2>
void BindPressRelease(Button& button, std::type_identity_t<C>& target, R1 (C::*down)(GameObject&),
                      R2 (C::*up)(GameObject&)) {
    Bind<C>(button.onPress, target, down, button.gameObject());
    Bind<C>(button.onRelease, target, up, button.gameObject());
}

}  // namespace rv
