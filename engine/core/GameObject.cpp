#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace rv {

// --- Transform -------------------------------------------------------------------------------

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 v = Vec3::Scale(p, localScale_);
    Vec2 r = math::Rotate(v.xy(), localRotation_);
    v = Vec3{r.x, r.y, v.z} + localPosition_;
    const Transform* par = parent();
    return par ? par->TransformPoint(v) : v;
}

Vec3 Transform::InverseTransformPoint(Vec3 w) const {
    const Transform* par = parent();
    if (par) w = par->InverseTransformPoint(w);
    Vec3 v = w - localPosition_;
    Vec2 r = math::Rotate(v.xy(), -localRotation_);
    auto div = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(v.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
    return math::WrapDegrees(r);
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* par = parent();
    SetLocalRotation(par ? worldDegrees - par->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

// --- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(World& w, std::string name) : world_(&w), name_(std::move(name)) { transform_.owner_ = this; }

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    ++componentsVersion_;
    world_->Register(raw);
    if (activeInHierarchy_ && !world_->building_) world_->WakeComponent(*raw);
}

uint32_t GameObject::treeVersion() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->treeVersion_;
}

void GameObject::NoteTreeChanged() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    ++root->treeVersion_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NoteTreeChanged();
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

bool GameObject::RefreshActiveFlags(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return false;
    activeInHierarchy_ = now;
    for (GameObject* ch : children_) ch->RefreshActiveFlags(now);
    return true;
}

void GameObject::RefreshActive(bool parentActive) {
    // The whole tree is switched first, with no calls, so that callbacks see a consistent tree (and
    // none can change the lists being walked); the calls then go parent first.
    if (!RefreshActiveFlags(parentActive)) return;
    if (activeInHierarchy_) {
        if (!world_->building_) world_->Activate(*this);
    } else {
        world_->Deactivate(*this);
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Vec3 pos = transform_.position();
    const float rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();

    world_->RemoveFromParent(*this);  // tells the tree it leaves
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(this);
    else
        world_->roots_.push_back(this);
    NoteTreeChanged();  // and the one it joins

    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float s) { return s == 0 ? a : a / s; };
        transform_.localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* ch : children_) {
        if (ch->name_ != head) continue;
        if (slash == std::string_view::npos) return ch;
        if (GameObject* found = ch->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    NoteTreeChanged();
}

// --- Components ------------------------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy() || owner_->world().building_) return;
    if (on) {
        owner_->world().WakeComponent(*this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

GameObject* CloneMap::Find(const GameObject* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
}

namespace detail {
ComponentTypeId NextComponentTypeId() {
    static ComponentTypeId next = 0;
    return ++next;
}
}  // namespace detail

ObjectId IdOf(const GameObject& go) { return go.Id(); }
ObjectId IdOf(const Component& c) { return c.gameObject().Id(); }

bool IsObjectAlive(ObjectId id) {
    World* w = World::CurrentOrNull();
    return w && w->IsAlive(id);
}

}  // namespace rv
