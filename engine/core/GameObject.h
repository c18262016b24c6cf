#pragma once
// A node of the scene tree: name, tag, layer, active flag, a transform and owned components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace rv {

class World;

/// Position, rotation (degrees about the view axis) and scale, relative to the parent.
/// Children inherit all three. World values are derived from the parent chain on each read.
class Transform {
public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    /// Local rotation in degrees, read back in [0, 360).
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = math::WrapDegrees(degrees); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    /// World position in world units.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World rotation in degrees, in [0, 360).
    float rotation() const;
    void SetRotation(float worldDegrees);
    /// World scale: the product of the scales up the chain (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;

    /// A point given in this transform's local space, in world space.
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    /// A world point in this transform's local space.
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 delta) { localPosition_ += delta; }

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// Physics and drawing layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object; children follow unless they are off themselves.
    void SetActive(bool active);
    /// Marked for removal at the end of this frame.
    [[nodiscard]] bool IsDestroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Moves this object under `newParent` (nullptr: to the root). With worldPositionStays the
    /// world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    /// A descendant by relative path, "HUDPanel/ScoreText"; inactive ones are found too.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    /// Rises whenever an object of this object's tree is made, removed, moved to another parent or
    /// place among its siblings, or switched on or off; the count is kept on the root. The UI reads
    /// it to lay its canvases out again only after a change.
    [[nodiscard]] uint32_t treeVersion() const;
    /// Index among the parent's children (drawing order of UI siblings).
    [[nodiscard]] int SiblingIndex() const;
    void SetAsLastSibling();
    void SetSiblingIndex(int index);

    /// Adds a component; it wakes at once when the object is active (after the scene is built, when
    /// building one).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// The first component of type T (or derived from T), or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        const ComponentTypeId id = TypeIdOf<T>();
        for (auto& c : components_)
            if (c->TypeId() == id) return static_cast<T*>(c.get());
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
    /// This object first, then its descendants depth first.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (GameObject* ch : children_)
            if (T* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (GameObject* ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* p = g->GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Rises whenever a component is added to this object (a living object never loses one), so a
    /// component that keeps pointers to its neighbours knows when to look them up again.
    [[nodiscard]] uint32_t componentsVersion() const { return componentsVersion_; }

    /// The component of type T in this object that sits where `inOriginal` sits in its own object.
    template <class T>
    [[nodiscard]] T* GetComponentMatching(const T* inOriginal) const;

    ObjectId Id() const { return id_; }
    World& world() const { return *world_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& w, std::string name);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    bool RefreshActiveFlags(bool parentActive);  // true when this object's state changed
    void NoteTreeChanged();                      // raises the root's treeVersion

    World* world_;
    ObjectId id_{};
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;  // survives scene loads
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
    uint32_t treeVersion_ = 0;  // meaningful on a root
    const GameObject* clonedFrom_ = nullptr;
};

template <class T>
T* GameObject::GetComponentMatching(const T* inOriginal) const {
    const GameObject& orig = inOriginal->gameObject();
    const size_t n = std::min(orig.components_.size(), components_.size());
    for (size_t i = 0; i < n; ++i)
        if (orig.components_[i].get() == inOriginal) return dynamic_cast<T*>(components_[i].get());
    return nullptr;
}

template <class T>
Handle<T> CloneMap::Remap(const Handle<T>& h) const {
    T* p = h.Get();
    if (!p) return h;
    if constexpr (std::is_base_of_v<GameObject, T>) {
        GameObject* c = Find(p);
        return c ? Handle<T>(static_cast<T*>(c)) : h;
    } else {
        GameObject* c = Find(&p->gameObject());
        if (!c) return h;
        T* found = c->template GetComponentMatching<T>(p);
        return found ? Handle<T>(found) : h;
    }
}

}  // namespace rv
