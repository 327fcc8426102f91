/*
 * Keeps the tree of scene objects: building it, moving objects within it, switching them on and
 * off and marking them for removal. Each object is held by a single unique_ptr, in its parent's
 * children_ or in its scene's roots, so a move takes that pointer out and hands it to the new
 * owner. SetActive and SetParent compare ActiveInHierarchy before and after the change and run the
 * lifecycle functions only when it flips. While the engine reports Constructing, no lifecycle
 * function is run from here. Destroy only sets flags and files a request with the engine.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace lifecycle {
void ActivateComponent(Component& c);
void ActivateTree(SceneObject& o);
void DeactivateTree(SceneObject& o);
}  // namespace lifecycle

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then own components, so nothing sees a half-gone parent.
    children_.clear();
    // Left to implicit destruction, components_, declared last, would go before children_.
    components_.clear();
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject& object = *owned;
    if (parent) {
        // scene_ stays null under a parent; GetScene climbs to the root for it.
        object.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        Engine::Current().Scenes().SceneForNewObjects().AdoptRoot(std::move(owned));
    }
    return object;
}

void SceneObject::Destroy(SceneObject* object) {
    // A child already marked through its ancestor stops here, so it gets no second request.
    if (!object || object->pendingDestroy_) return;
    // The lambda receives itself as an argument because it cannot name itself to recurse. Marking
    // the components too makes GetComponent skip them at once.
    auto mark = [](auto& self, SceneObject& o) -> void {
        o.pendingDestroy_ = true;
        for (auto& c : o.components_) c->pendingDestroy_ = true;
        for (auto& child : o.children_) self(self, *child);
    };
    mark(mark, *object);
    Engine::Current().RequestDestroy(*object);
}

void SceneObject::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    Engine::Current().RequestDestroy(*component);
}

void SceneObject::DontDestroyOnLoad(SceneObject& object) {
    BF_FAIL_IF(object.parent_, "DontDestroyOnLoad only works for root objects: " + object.name_);
    Scene& persistent = Engine::Current().Scenes().PersistentScene();
    if (object.scene_ == &persistent) return;
    // Children need no update: they move with their owner and find the scene through it.
    persistent.AdoptRoot(object.scene_->ReleaseRoot(object));
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // only the flag and the stamp change.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    ++*transform_.changeStamp_;
    const bool now = ActiveInHierarchy();
    if (was == now || Engine::Current().Constructing()) return;
    if (now) lifecycle::ActivateTree(*this);
    else lifecycle::DeactivateTree(*this);
}

Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

// Direct children win over deeper ones, but below them the search goes branch by branch: with
// A/B/X and C/X, A's X is found first.
SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    for (auto& child : children_)
        if (auto* found = child->FindChild(name)) return found;
    return nullptr;
}

size_t SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const size_t from = SiblingIndex();
    // The list holds at least this object, so size() - 1 cannot wrap; SIZE_MAX becomes the last
    // place.
    const size_t to = std::min(index, siblings.size() - 1);
    if (from == to) return;
    // Ownership is taken out first, since erasing a filled slot would delete this object.
    std::unique_ptr<SceneObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts places after the removal: moving A to 2 in A B C D leaves B C D, then gives
    // B C A D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

// The caller must keep the result, as dropping it deletes this object.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        assert(it != siblings.end());
        std::unique_ptr<SceneObject> owned = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return owned;
    }
    assert(scene_);
    return scene_->ReleaseRoot(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Climbs from the new parent; meeting this object means the move would close a loop.
    for (SceneObject* p = parent; p; p = p->parent_)
        BF_FAIL_IF(p == this, "SetParent: an object cannot become its own descendant: " + name_);
    // State, world pose and scene depend on the old ancestors, so they are read before detaching.
    const bool was = ActiveInHierarchy();
    const Vec3 position = transform_.Position();
    const float rotation = transform_.RotationZ();
    const Vec3 scale = transform_.LossyScale();
    Scene* scene = GetScene();

    std::unique_ptr<SceneObject> owned = DetachFromOwner();
    ++*transform_.changeStamp_;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        (scene ? *scene : Engine::Current().Scenes().SceneForNewObjects()).AdoptRoot(std::move(owned));
    }
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotationZ(rotation);
        const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3::One();
        // Local scale is world scale over parent scale: 2 under a parent of 4 gives 0.5. A parent
        // scale near zero leaves the world value undivided.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        transform_.SetLocalScale(
            {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Checked last, so hooks run with the new parent and pose in place.
    const bool now = ActiveInHierarchy();
    if (was != now && !Engine::Current().Constructing()) {
        if (now) lifecycle::ActivateTree(*this);
        else lifecycle::DeactivateTree(*this);
    }
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    Engine::Current().RegisterComponent(c);
    // A component added to an object awaiting removal shares its mark, so look-ups skip it.
    if (pendingDestroy_) c.pendingDestroy_ = true;
    if (!Engine::Current().Constructing()) lifecycle::ActivateComponent(c);
}

// The header only forward-declares Component, so its templates reach the component's fields
// through this function and SetConcreteType.
bool SceneObject::IsComponentPending(const Component& c) { return c.pendingDestroy_; }

void SceneObject::SetConcreteType(Component& c, uint32_t slot) { c.concreteType_ = slot; }

// Slots count up from 0 in order of first use, which lets ComponentAs index a compact vector by
// them. The counter is not synchronised.
uint32_t detail::NextComponentTypeSlot() {
    static uint32_t next = 0;
    return next++;
}

}  // namespace engine
