#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rv {
namespace {
World* gCurrent = nullptr;
uint32_t gWorldsMade = 0;
}  // namespace

World::World() : previous_(gCurrent), serial_(++gWorldsMade) { gCurrent = this; }

World::~World() {
    // Remove everything, persistent objects too, with their OnDestroy calls.
    for (System* s : systems_) s->SceneWillUnload();
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots) DestroyNow(*r);
    if (gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
    assert(gCurrent && "no World exists");
    return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

// --- Objects -----------------------------------------------------------------------------------

GameObject& World::NewObject(std::string name) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new GameObject(*this, std::move(name)));
    slot.object->id_ = {index, slot.generation, serial_};
    ++liveCount_;
    return *slot.object;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    GameObject& go = NewObject(std::move(name));
    go.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&go);
        go.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->NoteTreeChanged();
    } else {
        roots_.push_back(&go);
    }
    return go;
}

bool World::IsAlive(ObjectId id) const {
    return id.world == serial_ && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].object;
}

void World::Register(Component* c) {
    c->seq_ = nextSeq_++;
    const uint8_t calls = c->FrameCalls();
    // Every component is in the first list; the phases' lists hold those that have the call.
    constexpr uint8_t kListedFor[4] = {Component::kAllFrameCalls, Component::kFixedUpdateCall, Component::kUpdateCall,
                                       Component::kLateUpdateCall};
    for (int k = 0; k < 4; ++k) {
        if (k > 0 && !(calls & kListedFor[k])) continue;
        c->listed_[k] = uint32_t(lists_[k]->size());
        lists_[k]->push_back(c);
    }
}

void World::Unregister(Component* c) {
    // Its places go empty, and the order of the others stays as it was; FlushDestroyed closes the gaps.
    for (int k = 0; k < 4; ++k) {
        uint32_t& at = c->listed_[k];
        if (at == Component::kNotListed) continue;
        assert((*lists_[k])[at] == c && "a component's place in the world's lists is out of date");
        (*lists_[k])[at] = nullptr;
        at = Component::kNotListed;
    }
    ++nullComponents_;
    // Only a component waiting for its Start is in these two.
    if (c->startQueued_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
        std::replace(startBatch_.begin(), startBatch_.end(), c, static_cast<Component*>(nullptr));
    }
}

GameObject& World::CopyTree(const GameObject& src, GameObject* parent, CloneMap& map) {
    // The source tree as it stands before the copy is placed: a copy put inside its own original
    // (a row copied into itself) is not copied again. Creation goes depth first, as the tree reads.
    struct Node {
        const GameObject* src;
        size_t parent;  // index in `nodes`; the root's is unused
    };
    std::vector<Node> nodes;
    std::vector<Node> stack{{&src, 0}};
    while (!stack.empty()) {
        const Node n = stack.back();
        stack.pop_back();
        const size_t self = nodes.size();
        nodes.push_back(n);
        const auto& kids = n.src->children_;
        for (size_t k = kids.size(); k-- > 0;) stack.push_back({kids[k], self});
    }
    std::vector<GameObject*> copies(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        copies[i] = &CopyNode(*nodes[i].src, i == 0 ? parent : copies[nodes[i].parent], map);
    return *copies[0];
}

GameObject& World::CopyNode(const GameObject& src, GameObject* parent, CloneMap& map) {
    GameObject& go = CreateObject(src.name_, parent);
    map.Add(&src, &go);
    go.tag_ = src.tag_;
    go.layer_ = src.layer_;
    go.activeSelf_ = src.activeSelf_;
    go.activeInHierarchy_ = src.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    go.transform_.localPosition_ = src.transform_.localPosition_;
    go.transform_.localRotation_ = src.transform_.localRotation_;
    go.transform_.localScale_ = src.transform_.localScale_;
    go.clonedFrom_ = &src;
    for (const auto& c : src.components_) {
        std::unique_ptr<Component> copy = c->Clone();
        copy->owner_ = &go;
        copy->awoken_ = copy->started_ = copy->startQueued_ = copy->enabledCalled_ = false;
        Register(copy.get());
        go.components_.push_back(std::move(copy));
        ++go.componentsVersion_;
    }
    return go;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    GameObject& root = CopyTree(original, parent, map);
    // Re-point references inside the copy, then wake it as a whole.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components_) c->RemapReferences(map);
        for (GameObject* ch : g->children_) stack.push_back(ch);
    }
    if (root.activeInHierarchy_ && !building_) Activate(root);
    return root;
}

GameObject& World::Instantiate(const GameObject& original, Vec3 worldPosition, GameObject* parent) {
    // Place before waking, so Awake sees the final position.
    const bool wasBuilding = building_;
    building_ = true;
    GameObject& root = Instantiate(original, parent);
    building_ = wasBuilding;
    root.transform_.SetPosition(worldPosition);
    if (root.activeInHierarchy_ && !building_) Activate(root);
    return root;
}

void World::WakeComponent(Component& c) {
    GameObject& go = *c.owner_;
    if (!go.activeInHierarchy_ || go.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (!c.enabled_ || !go.activeInHierarchy_) return;
    if (!c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void World::Activate(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        WakeComponent(*go.components_[i]);
        if (!go.activeInHierarchy_) return;
    }
    if (go.children_.empty()) return;
    // The children as they stand: one that moves elsewhere as it wakes must not make the next one
    // slip past unwoken (children made by a callback wake on their own as they are added).
    const std::vector<GameObject*> kids = go.children_;
    for (GameObject* ch : kids)
        if (IsAlive(ch->id_)) Activate(*ch);
}

void World::Deactivate(GameObject& go) {
    if (go.activeInHierarchy_) return;  // switched on again by a callback before its turn
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
    if (go.children_.empty()) return;
    // As in Activate: the children as they stand, whatever a callback moves.
    const std::vector<GameObject*> kids = go.children_;
    for (GameObject* ch : kids)
        if (IsAlive(ch->id_)) Deactivate(*ch);
}

void World::Destroy(GameObject& go, float delaySeconds) {
    if (go.destroying_) return;
    if (delaySeconds > 0) {
        delayed_.push_back({go.id_, delaySeconds});
        return;
    }
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (GameObject* ch : g->children_) stack.push_back(ch);
    }
    toDestroy_.push_back(go.id_);
}

void World::DontDestroyOnLoad(GameObject& go) {
    GameObject* root = &go;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

void World::RemoveFromParent(GameObject& go) {
    auto& list = go.parent_ ? go.parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), &go);
    if (it != list.end()) list.erase(it);
    if (go.parent_) go.parent_->NoteTreeChanged();
}

void World::DestroyNow(GameObject& go) {
    if (!IsAlive(go.id_)) return;
    go.destroying_ = true;
    // Children go first; a callback may reparent or destroy, so work on a copy of the list.
    std::vector<GameObject*> kids = go.children_;
    for (GameObject* ch : kids) DestroyNow(*ch);
    // A child's callback may also have made new children here; they go as well.
    DestroyChildrenLeft(go);
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
        if (c.awoken_) c.OnDestroy();
    }
    for (System* s : systems_) s->ObjectDestroyed(go);
    for (auto& c : go.components_) Unregister(c.get());
    RemoveFromParent(go);
    // The object's own callbacks may have made children under it: they go with it, rather than be
    // left alive outside the tree where nothing could reach or remove them.
    DestroyChildrenLeft(go);
    Slot& slot = slots_[go.id_.index];
    ++slot.generation;
    const uint32_t index = go.id_.index;
    std::unique_ptr<GameObject> dead = std::move(slot.object);
    freeSlots_.push_back(index);
    --liveCount_;
    dead.reset();
}

void World::DestroyChildrenLeft(GameObject& go) {
    // Each removal takes the child out of this list (or it was moved away already).
    while (!go.children_.empty()) {
        GameObject* ch = go.children_.front();
        if (IsAlive(ch->id_))
            DestroyNow(*ch);
        else
            go.children_.erase(go.children_.begin());
    }
}

GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name_ != head || r->destroying_) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const Slot& s : slots_)
        if (s.object && s.object->activeInHierarchy_ && !s.object->destroying_ && s.object->tag_ == tag)
            return s.object.get();
    return nullptr;
}

// --- Scenes ------------------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder) {
    for (auto& [n, b] : scenes_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    scenes_.emplace_back(std::move(name), std::move(builder));
}

bool World::HasScene(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.first == name; });
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    names.reserve(scenes_.size());
    for (const auto& s : scenes_) names.push_back(s.first);
    return names;
}

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        RV_LOG_WARN("SCENE", "no scene named \"%.*s\"; staying in \"%s\"", int(name.size()), name.data(),
                    activeScene_.c_str());
        return;
    }
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
}

void World::UnloadCurrentScene() {
    for (System* s : systems_) s->SceneWillUnload();
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (!r->persistent_) DestroyNow(*r);
    // What the unloading objects destroyed on their way out goes too (a persistent object among it
    // would otherwise stay marked as destroying for ever: alive, but never updated nor removed).
    FlushDestroyed();
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](auto& d) { return !IsAlive(d.id); }),
                   delayed_.end());
}

void World::LoadSceneNow(std::string_view name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.first == name; });
    if (it == scenes_.end()) {
        RV_LOG_WARN("SCENE", "no scene named \"%.*s\"", int(name.size()), name.data());
        return;
    }
    SceneBuilder builder = it->second;  // the builder may register scenes
    std::string sceneName = it->first;
    UnloadCurrentScene();
    activeScene_ = sceneName;
    building_ = true;
    builder(*this);
    building_ = false;
    ++sceneLoads_;
    RV_LOG_INFO("SCENE", "loaded %s", activeScene_.c_str());
    std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (IsAlive(r->id_)) Activate(*r);
    for (System* s : systems_) s->SceneLoaded(activeScene_);
}

// --- Frame -------------------------------------------------------------------------------------

void World::AddSystem(System* s) {
    systems_.push_back(s);
    std::stable_sort(systems_.begin(), systems_.end(), [](System* a, System* b) { return a->Order() < b->Order(); });
}

void World::RemoveSystem(System* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void World::RunPendingStarts() {
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        startBatch_.swap(pendingStart_);
        pendingStart_.clear();
        std::stable_sort(startBatch_.begin(), startBatch_.end(), [](Component* a, Component* b) {
            if (!a || !b) return a && !b;
            const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
            return oa != ob ? oa < ob : a->seq_ < b->seq_;
        });
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->IsActiveAndEnabled() || c->owner_->destroying_) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

void World::SetApplicationPaused(bool paused) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && c->IsActiveAndEnabled() && !c->owner_->destroying_) c->OnApplicationPause(paused);
    }
}

void World::Step(float rawSeconds) {
    Time::BeginFrame(rawSeconds);
    const float dt = Time::deltaTime_;

    // Physics steps owed by scaled time.
    RunPendingStarts();
    fixedAccumulator_ += dt;
    const float fixed = Time::FixedDeltaTime();
    fixedStepsLastFrame_ = 0;
    while (fixedAccumulator_ + 1e-6f >= fixed) {
        fixedAccumulator_ -= fixed;
        ++fixedStepsLastFrame_;
        Time::inFixedStep_ = true;
        const size_t n = fixedUpdates_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdates_[i];
            if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->owner_->destroying_)
                c->FixedUpdate();
        }
        for (System* s : systems_) s->FixedStep(fixed);
        Time::inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    RunPendingStarts();
    {
        const size_t n = updates_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updates_[i];
            if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->owner_->destroying_)
                c->Update();
        }
    }

    for (System* s : systems_) s->AfterUpdate(dt, Time::unscaledDeltaTime_);

    {
        const size_t n = lateUpdates_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = lateUpdates_[i];
            if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->owner_->destroying_)
                c->LateUpdate();
        }
    }

    // Delayed removals count scaled time.
    for (size_t i = 0; i < delayed_.size();) {
        delayed_[i].remaining -= dt;
        if (delayed_[i].remaining <= 0) {
            ObjectId id = delayed_[i].id;
            delayed_.erase(delayed_.begin() + long(i));
            if (IsAlive(id)) Destroy(*slots_[id.index].object);
        } else {
            ++i;
        }
    }
    FlushDestroyed();

    if (hasPendingScene_) {
        hasPendingScene_ = false;
        std::string name = std::move(pendingScene_);
        LoadSceneNow(name);
    }
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!toDestroy_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(toDestroy_);
        for (ObjectId id : batch)
            if (IsAlive(id)) DestroyNow(*slots_[id.index].object);
    }
    if (nullComponents_ > 64 && nullComponents_ * 4 > components_.size()) {
        for (int k = 0; k < 4; ++k) {
            std::vector<Component*>& list = *lists_[k];
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            for (size_t i = 0; i < list.size(); ++i) list[i]->listed_[k] = uint32_t(i);
        }
        nullComponents_ = 0;
    }
}

}  // namespace rv
