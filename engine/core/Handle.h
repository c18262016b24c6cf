#pragma once
// Weak references to scene objects and their components. A handle carries the object's slot index
// and generation; once the object is destroyed the slot's generation moves on and the handle reads empty.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Assert.h"

namespace rv {

class GameObject;
class Component;

struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    // Which world made the object: a handle kept (in a static) past the end of its world never
    // matches an object of a later world that happens to take the same slot and generation.
    uint32_t world = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    [[nodiscard]] constexpr bool IsNull() const { return index == UINT32_MAX; }
};

/// True while the object with this id exists in the current world.
[[nodiscard]] bool IsObjectAlive(ObjectId id);
[[nodiscard]] ObjectId IdOf(const GameObject& go);
[[nodiscard]] ObjectId IdOf(const Component& c);

// T may still be incomplete where a handle is declared as a member; it is checked where one is read.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : id_(p ? IdOf(*p) : ObjectId{}), ptr_(p) {}
    Handle(T& p) : id_(IdOf(p)), ptr_(&p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& o) : id_(o.Id()), ptr_(o.Get()) {}

    /// The object, or nullptr once it has been destroyed.
    [[nodiscard]] T* Get() const {
        static_assert(std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>,
                      "Handle<T> refers to a GameObject or a Component");
        return ptr_ && IsObjectAlive(id_) ? ptr_ : nullptr;
    }
    /// The object; asserts that it is still there (test the handle, or use Get, where it may not be).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] ObjectId Id() const { return id_; }
    void Reset() { *this = Handle{}; }
    bool operator==(const Handle& o) const { return id_ == o.id_ && ptr_ == o.ptr_; }
    /// Same referent, regardless of liveness (used to remove entries from lists).
    [[nodiscard]] bool Refers(const T* p) const { return p && ptr_ == p && id_ == IdOf(*p); }

private:
    T* Checked() const {
        T* p = Get();
        RV_ASSERT(p, "a handle to a destroyed or never set object was dereferenced");
        return p;
    }

    ObjectId id_{};
    T* ptr_ = nullptr;
};

}  // namespace rv
