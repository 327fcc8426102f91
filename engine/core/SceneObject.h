#pragma once
// A scene object: name, tag, layer, active flag, transform, components and children. Parents own
// their children and components; scenes own their root objects.
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

namespace detail {
inline constexpr uint32_t kUnknownComponentType = UINT32_MAX;
uint32_t NextComponentTypeSlot();
/// A small number per concrete component type.
template <class T>
uint32_t ComponentTypeSlot() {
    static const uint32_t slot = NextComponentTypeSlot();
    return slot;
}
/// `c` as a T, or null. Whether a concrete component type is a T is learnt from the first such
/// component met, so look-ups pay one dynamic_cast per pair of types in a whole run (main thread).
template <class T, class C>
T* ComponentAs(C* c) {
    static std::vector<uint8_t> known;  // by concrete type: 0 not met yet, 1 a T, 2 not a T
    const uint32_t slot = c->ConcreteTypeSlot();
    if (slot < known.size() && known[slot] != 0) {
        if (known[slot] == 2) return nullptr;
        if constexpr (requires { static_cast<T*>(c); })
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // an interface beside Component
    }
    T* t = dynamic_cast<T*>(c);
    if (slot != kUnknownComponentType) {
        if (slot >= known.size()) known.resize(slot + 1, 0);
        known[slot] = t ? 1 : 2;
    }
    return t;
}
}  // namespace detail

class SceneObject : public Tracked {
public:
    /// Makes an active object in the active scene, or under `parent` (keeping its local pose 0).
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    /// Marks the object, its children and components for removal at the end of the frame.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    /// Moves a root object into the scene that outlives scene changes.
    static void DontDestroyOnLoad(SceneObject& object);

    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics/rendering layer index, 0..31 (see Layers).
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++*transform_.changeStamp_;
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    /// Runs OnEnable/Awake or OnDisable on the components whose state changes, children included.
    void SetActive(bool active);
    bool IsPendingDestroy() const { return pendingDestroy_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    /// Re-parents (null: root of the active scene... or of its present scene when it is a root
    /// already). With `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    /// Place among its parent's children (or its scene's roots); later ones draw above earlier ones.
    size_t SiblingIndex() const;
    /// Moves it to `index` among its siblings (clamped), keeping the others' order. No hooks run.
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
    SceneObject& Child(size_t i) const { return *children_[i]; }
    /// First direct or deeper child with this name, or null.
    SceneObject* FindChild(std::string_view name) const;
    Scene* GetScene() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        SetConcreteType(ref, detail::ComponentTypeSlot<T>());
        AttachComponent(std::move(owned));
        return ref;
    }
    /// First component of type T (or derived) that is not pending destruction, or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !IsComponentPending(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !IsComponentPending(*c)) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t i) const { return *components_[i]; }

    /// "name (scene object)", the text form used in log lines.
    std::string ToString() const { return name_ + " (scene object)"; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class LifecycleRunner;
    SceneObject(std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    static bool IsComponentPending(const Component& c);
    static void SetConcreteType(Component& c, uint32_t slot);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    std::unique_ptr<SceneObject> DetachFromOwner();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
