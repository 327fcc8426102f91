#pragma once
// Components add behaviour to scene objects. The engine calls the protected hooks in this order:
//
//   Awake        once, when the component first sits on an object active in the hierarchy
//                (at once for AddComponent on an active object; after the whole template is built
//                for instantiated templates; otherwise on the object's first activation)
//   OnEnable     each time it becomes enabled and active in the hierarchy (right after Awake)
//   Start        once, before its first FixedUpdate or Update, if still enabled and active then
//   FixedUpdate  every physics step (fixed 0.02 s of scaled time), then trigger hooks
//   Update       every frame
//   LateUpdate   every frame, after routines and tweens
//   OnDisable    each time it stops being enabled and active (also just before OnDestroy)
//   OnDestroy    once, when the destruction sweep at the end of the frame removes it
//   OnAppPause / OnAppFocus   when the host reports them
//
// Within one hook kind, components run in the order they were created. A component destroyed
// during a frame lives that frame out (its hooks still run) but lookups such as GetComponent
// already skip it.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy, and not yet destroyed.
    bool IsActiveAndEnabled() const;
    /// Destroy was called on it or its object; it goes at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <class T>
    T* GetComponent() const;

    /// The number of the type it was added as (AddComponent<T>), for look-ups by type.
    uint32_t ConcreteTypeSlot() const { return concreteType_; }

    /// Starts a routine owned by this component: its first step runs inside this call. The routine
    /// ends when it returns, is stopped, or this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops the routine if it is still running and clears the handle.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions do nothing and mark the hook as unused, so that the frame loop
    // stops calling it on this component.
    virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
    virtual void Update() { unusedHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { unusedHooks_ |= kLateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    /// Another collider began or stopped touching a trigger of this object (or this object's
    /// collider touches a trigger). Called after the physics step, never inside it.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class LifecycleAccess;
    friend class LifecycleRunner;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;  // between OnEnable and OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool pendingDestroy_ = false;
    bool destroyed_ = false;  // OnDestroy has run
    static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    uint8_t unusedHooks_ = 0;  // per-frame hooks its class leaves to the base
    uint32_t concreteType_ = UINT32_MAX;  // detail::ComponentTypeSlot of its type; max: unknown
};

/// Lets engine subsystems (physics) call trigger hooks without widening Component's interface.
class LifecycleAccess {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
}  // namespace engine
