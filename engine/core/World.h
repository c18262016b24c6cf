#pragma once
// The world owns every live GameObject, the registered scenes, and the frame steps between
// reading input and drawing. There is one world at a time (the current one); tests make their own.
//
// One frame (Step):
//   fixed steps that scaled time owes: FixedUpdate of every active component, then systems'
//   FixedStep (the physics world step and its queued contact callbacks);
//   Update (Start first for components that have not started);
//   systems' AfterUpdate in their order (tweens on scaled then unscaled time, then animators);
//   LateUpdate; removal of destroyed objects; a requested scene switch.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace rv {

/// A part of the engine that runs at fixed points of the frame (physics, tweens, animators, UI).
class System {
public:
    virtual ~System() = default;
    /// Lower runs first within a phase.
    virtual int Order() const { return 0; }
    /// Once per fixed step, after every component's FixedUpdate. dt in seconds.
    virtual void FixedStep(float dt) {}
    /// Once per frame after Update, before LateUpdate. Seconds, scaled and real.
    virtual void AfterUpdate(float dt, float unscaledDt) {}
    /// Just before the objects of the old scene are removed.
    virtual void SceneWillUnload() {}
    /// Just after a new scene was built.
    virtual void SceneLoaded(const std::string& name) {}
    /// An object is about to be removed (its components have had OnDestroy).
    virtual void ObjectDestroyed(GameObject& go) {}
};

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world (the most recently made one still alive). Asserts there is one.
    static World& Current();
    [[nodiscard]] static World* CurrentOrNull();

    // --- Objects ---------------------------------------------------------------------------
    /// A new active object at the root, or under `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// A deep copy of `original` and its children (active state as the original's, so a copy of an
    /// inactive template is inactive until switched on). Under `parent` the local values are kept.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// A copy placed at a world position.
    GameObject& Instantiate(const GameObject& original, Vec3 worldPosition, GameObject* parent = nullptr);
    /// Removes the object and its children at the end of this frame, or after `delaySeconds` of
    /// scaled time.
    void Destroy(GameObject& go, float delaySeconds = 0);
    /// Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(GameObject& go);
    /// An object by path from the root, "RetryCanvas/HUDPanel/ScoreText"; inactive ones included.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    /// The first object with this tag that is active in the hierarchy.
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    [[nodiscard]] bool IsAlive(ObjectId id) const;
    size_t ObjectCount() const { return liveCount_; }

    /// Every active, enabled component of type T (in creation order).
    template <class T>
    void FindComponents(std::vector<T*>& out) const {
        for (Component* c : components_)
            if (c && c->IsActiveAndEnabled())
                if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
    }
    template <class T>
    T* FindComponent() const {
        for (Component* c : components_)
            if (c && c->IsActiveAndEnabled())
                if (auto* p = dynamic_cast<T*>(c)) return p;
        return nullptr;
    }

    // --- Scenes ----------------------------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    [[nodiscard]] bool HasScene(std::string_view name) const;
    /// The registered scenes' names, in the order they were registered.
    [[nodiscard]] std::vector<std::string> SceneNames() const;
    /// Switches scene at the end of the frame. An unknown name is logged and ignored.
    void LoadScene(std::string_view name);
    /// Builds a scene at once (start-up and tests).
    void LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    /// Scene loads done since the world was made.
    int SceneLoadCount() const { return sceneLoads_; }

    // --- Frame -----------------------------------------------------------------------------
    /// Runs one frame of `rawSeconds` real time (capped at Time::MaximumDeltaTime()).
    void Step(float rawSeconds);
    /// Physics steps run by the last Step.
    int FixedStepsLastFrame() const { return fixedStepsLastFrame_; }
    /// Tells every active component that the app went to the background or came back.
    void SetApplicationPaused(bool paused);
    /// Systems are not owned; a system must outlive its registration or call RemoveSystem.
    void AddSystem(System* s);
    void RemoveSystem(System* s);
    /// Clears the fixed-step remainder (tests).
    void ResetFixedAccumulator() { fixedAccumulator_ = 0; }

private:
    friend class GameObject;
    friend class Component;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct DelayedDestroy {
        ObjectId id;
        float remaining;
    };

    GameObject& NewObject(std::string name);
    GameObject& CopyTree(const GameObject& src, GameObject* parent, CloneMap& map);
    GameObject& CopyNode(const GameObject& src, GameObject* parent, CloneMap& map);  // one object, no children
    void Register(Component* c);
    void Unregister(Component* c);
    void Activate(GameObject& go);  // awake / enable / queue start for an object that became active
    void Deactivate(GameObject& go);
    void WakeComponent(Component& c);
    void RunPendingStarts();
    void FlushDestroyed();
    void DestroyNow(GameObject& go);
    void DestroyChildrenLeft(GameObject& go);
    void RemoveFromParent(GameObject& go);
    void UnloadCurrentScene();

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveCount_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // every live component in creation order; nulls compacted
    size_t nullComponents_ = 0;
    // The components of each frame phase, in creation order; nulls compacted with the list above.
    std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
    // The four lists above, in the order of each component's places in them.
    std::vector<Component*>* const lists_[4] = {&components_, &fixedUpdates_, &updates_, &lateUpdates_};
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<ObjectId> toDestroy_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<System*> systems_;
    std::vector<std::pair<std::string, SceneBuilder>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    int sceneLoads_ = 0;
    bool building_ = false;  // wakes are held back while a scene is built
    std::vector<GameObject*> builtWhileLoading_;
    uint32_t nextSeq_ = 0;
    float fixedAccumulator_ = 0;
    int fixedStepsLastFrame_ = 0;
    World* previous_ = nullptr;
    uint32_t serial_ = 0;  // distinct for every world made in this process
};

// Shorthands on the current world, for game code.
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vec3 pos, GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, pos, parent);
}
inline void Destroy(GameObject& go, float delaySeconds = 0) { World::Current().Destroy(go, delaySeconds); }

}  // namespace rv
