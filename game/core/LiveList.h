#pragma once
// A game-wide list of live scene objects (coins, perks, bubbles). It holds handles, so an entry whose
// object was destroyed (also by a scene unload) reads as gone and is dropped: the list never counts
// or hands out a dead object.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace rovanta {

class LiveList {
public:
    void Add(rv::GameObject& go) { items_.emplace_back(&go); }
    void Remove(const rv::GameObject& go) {
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [&](const rv::Handle<rv::GameObject>& h) { return !h || h.Get() == &go; }),
                     items_.end());
    }
    bool Contains(const rv::GameObject& go) const {
        return std::any_of(items_.begin(), items_.end(), [&](auto& h) { return h.Get() == &go; });
    }
    /// Live objects only.
    int Count() const {
        return int(std::count_if(items_.begin(), items_.end(), [](auto& h) { return bool(h); }));
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { items_.clear(); }
    /// A copy of the live objects, safe to walk while the list changes.
    std::vector<rv::GameObject*> Snapshot() {
        Prune();
        std::vector<rv::GameObject*> out;
        out.reserve(items_.size());
        for (auto& h : items_) out.push_back(h.Get());
        return out;
    }
    /// Calls fn(GameObject&) for each live object, in order; fn must not add to or remove from the list.
    template <class F>
    void ForEach(F&& fn) const {
        for (const auto& h : items_)
            if (rv::GameObject* g = h.Get()) fn(*g);
    }
    /// Destroys every live object and empties the list.
    void DestroyAllAndClear() {
        for (auto& h : items_)
            if (rv::GameObject* g = h.Get()) g->world().Destroy(*g);
        items_.clear();
    }
    void Prune() {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](auto& h) { return !h; }), items_.end());
    }

private:
    std::vector<rv::Handle<rv::GameObject>> items_;
};

}  // namespace rovanta
