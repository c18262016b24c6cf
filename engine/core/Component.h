#pragma once
// The base of every behaviour attached to a GameObject, with the lifecycle calls the world makes.
//
// Order for one object: Awake (when it is first active), OnEnable, then Start before its first
// Update (in ExecutionOrder, lower first), then every frame FixedUpdate (per physics step), Update,
// LateUpdate. OnDisable when it goes inactive, OnDestroy when it is removed.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Handle.h"

namespace rv {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// Maps objects of a template to their copies, so a copied component can point at the copy's parts.
class CloneMap {
public:
    GameObject* Find(const GameObject* original) const;
    template <class T>
    Handle<T> Remap(const Handle<T>& h) const;
    void Add(const GameObject* original, GameObject* copy) { map_[original] = copy; }

private:
    std::unordered_map<const GameObject*, GameObject*> map_;
};

/// A small integer per component class, for finding components without a scan of casts.
using ComponentTypeId = uint32_t;
namespace detail {
ComponentTypeId NextComponentTypeId();
}
template <class T>
ComponentTypeId TypeIdOf() {
    static const ComponentTypeId id = detail::NextComponentTypeId();
    return id;
}

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    /// The component's own switch; an off component gets no frame calls.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Another collider entered a trigger of this object, or this object's trigger was entered.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    /// A solid contact began with another object.
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    /// A trigger overlap of this object ended (not called when one of the two left the world).
    virtual void OnTriggerExit2D(Collider2D& other) {}
    /// A solid contact with another object ended (not called when one of the two left the world).
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) {}

    /// Scene-start order of this class: lower starts first. 0 for most components.
    virtual int ExecutionOrder() const { return 0; }

    /// A deep copy for Instantiate (ComponentT provides it from the copy constructor).
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// After a copy: re-point handles into the copied tree.
    virtual void RemapReferences(const CloneMap& map) {}
    virtual ComponentTypeId TypeId() const = 0;

    /// Which of FixedUpdate, Update and LateUpdate this class has (bits of FrameCall), so the world
    /// walks only the components that do something in each phase. ComponentT works it out.
    enum FrameCall : uint8_t { kFixedUpdateCall = 1, kUpdateCall = 2, kLateUpdateCall = 4, kAllFrameCalls = 7 };
    virtual uint8_t FrameCalls() const { return kAllFrameCalls; }

protected:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    uint32_t seq_ = 0;            // creation order, ties in the start order
    // Its place in each of the world's component lists (all components, then the fixed-update,
    // update and late-update phases), or kNotListed, so that removing it is a store, not a search.
    static constexpr uint32_t kNotListed = UINT32_MAX;
    uint32_t listed_[4] = {kNotListed, kNotListed, kNotListed, kNotListed};
};

/// Gives a component its copy and type id: `class Coin : public ComponentT<Coin> {...}`.
/// A class deriving from another component passes that as Base.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    ComponentTypeId TypeId() const override { return TypeIdOf<Derived>(); }
    uint8_t FrameCalls() const override {
        // A class (or a base between it and Component) that declares one of the three gets it called;
        // the others are left out of that phase.
        uint8_t calls = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>)
            calls |= Component::kFixedUpdateCall;
        if constexpr (!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>)
            calls |= Component::kUpdateCall;
        if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>)
            calls |= Component::kLateUpdateCall;
        return calls;
    }
};

}  // namespace rv
