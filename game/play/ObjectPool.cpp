/*
 * Hands out inactive copies of a template, using the active flag as the only mark of a copy in
 * use. SetupObject has to come before GetPoolObject can make copies.
 */
#include "game/play/ObjectPool.h"

#include <algorithm>

#include "engine/core/World.h"

namespace rovanta {

ObjectPool& ObjectPool::SharedInstance() {
    static ObjectPool instance;
    return instance;
}

rv::GameObject* ObjectPool::MakeCopy() {
    rv::GameObject* t = originalPoolGO.Get();
    if (!t) return nullptr;
    rv::GameObject& copy = t->world().Instantiate(*t);
    copy.SetActive(false);
    objects.emplace_back(&copy);
    return &copy;
}

void ObjectPool::SetupObject(rv::GameObject& originalGO, int capacity) {
    originalPoolGO = &originalGO;
    for (int i = 0; i < capacity; ++i) MakeCopy();
}

rv::GameObject* ObjectPool::GetPoolObject() {
    // Dead handles go first, because the loop below dereferences each one unchecked.
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](auto& h) { return !h; }), objects.end());
    // Nothing is reserved here: a second call before the caller activates the copy returns the
    // same one.
    for (auto& h : objects)
        if (!h->activeSelf()) return h.Get();
    return MakeCopy();
}

int ObjectPool::Count() const {
    return int(std::count_if(objects.begin(), objects.end(), [](auto& h) { return bool(h); }));
}

void ObjectPool::Reset() {
    objects.clear();
    originalPoolGO = {};
}

}  // namespace rovanta
