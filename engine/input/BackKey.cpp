#include "engine/input/BackKey.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace rv {

bool BackKeyHandler::Pressed() { return Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back); }

void BackKeyHandler::Update() {
    // The first handler to run this frame asks them all; the others see the frame already done.
    if (!Pressed() || dispatchedFrame_ == Time::FrameCount()) return;
    dispatchedFrame_ = Time::FrameCount();
    std::vector<BackKeyHandler*> handlers;
    gameObject().world().FindComponents(handlers);
    std::stable_sort(handlers.begin(), handlers.end(),
                     [](const BackKeyHandler* a, const BackKeyHandler* b) { return a->layer > b->layer; });
    for (BackKeyHandler* h : handlers)
        if (h->onBack && h->onBack()) return;
}

}  // namespace rv
