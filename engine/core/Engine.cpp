/*
 * Drives the frame and the life of components. `Tick` runs input, starts, physics steps, updates,
 * animation, scene work and drawing in that order, then frees what was marked for destruction.
 * LifecycleRunner keeps flags on each component so that hooks come in pairs and in order, however
 * often objects are switched on and off. Hooks may create or destroy things while lists are being
 * walked, so loops go by index, queues are moved out before use, and handles stand in for pointers
 * that may die.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// The component hooks are private; these run them with the bookkeeping around them.
class LifecycleRunner {
public:
    // Safe to repeat: the flags let `Awake` run once and `OnEnable` once per enabling. Each flag
    // is set before its hook, so a hook that leads back here does not run again. `Awake` may
    // deactivate or destroy its own object, hence the second check.
    static void Activate(Component& c) {
        if (c.destroyed_ || !c.object_->ActiveInHierarchy()) return;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            if (c.destroyed_ || !c.object_->ActiveInHierarchy()) return;
        }
        if (c.enabled_ && !c.onEnableCalled_) {
            c.onEnableCalled_ = true;
            c.OnEnable();
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                Engine::Current().QueueStart(c);
            }
        }
    }
    static void Disable(Component& c) {
        if (!c.onEnableCalled_) return;
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    static void DeactivateTree(SceneObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            Disable(c);
            Engine::Current().Routines().StopAllOf(c);
        }
        // A child switched off by itself already had its hooks run when it was switched off, so
        // its subtree is skipped.
        for (size_t i = 0; i < o.ChildCount(); ++i)
            if (o.Child(i).ActiveSelf()) DeactivateTree(o.Child(i));
    }
    static void ActivateTree(SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (size_t i = 0; i < o.ComponentCount(); ++i) Activate(o.ComponentAt(i));
        for (size_t i = 0; i < o.ChildCount(); ++i) ActivateTree(o.Child(i));
    }
    /// OnDisable then OnDestroy over a whole tree, top down, before anything is freed.
    static void RunDestroyHooks(SceneObject& o) {
        // Disabling the whole tree first lets each `OnDisable` run while no component of the tree
        // has had its `OnDestroy` from this pass.
        DeactivateTree(o);
        auto destroy = [](auto& self, SceneObject& obj) -> void {
            obj.pendingDestroy_ = true;
            for (size_t i = 0; i < obj.ComponentCount(); ++i) FinishComponent(obj.ComponentAt(i));
            for (size_t i = 0; i < obj.ChildCount(); ++i) self(self, obj.Child(i));
        };
        destroy(destroy, o);
    }
    static void FinishComponent(Component& c) {
        if (c.destroyed_) return;
        c.pendingDestroy_ = true;
        Disable(c);
        Engine::Current().Routines().StopAllOf(c);
        // Set before `OnDestroy`, so that inside the hook the component counts as inactive and can
        // start no new routine. A component that never had `Awake` gets no `OnDestroy`.
        c.destroyed_ = true;
        if (c.awoken_) c.OnDestroy();
    }
    static bool Started(const Component& c) { return c.started_; }
    static void RunStart(Component& c) {
        // Cleared even when the start is skipped, so that a component disabled while it waited can
        // be queued again at its next activation.
        c.startQueued_ = false;
        if (c.started_ || !c.IsActiveAndEnabled()) return;
        c.started_ = true;
        c.Start();
    }
    static void FixedUpdate(Component& c) { c.FixedUpdate(); }
    static void Update(Component& c) { c.Update(); }
    static void LateUpdate(Component& c) { c.LateUpdate(); }
    static void Pause(Component& c, bool p) { c.OnAppPause(p); }
    static void Focus(Component& c, bool f) { c.OnAppFocus(f); }
    static void RemoveComponent(Component& c) {
        SceneObject& o = *c.object_;
        auto& list = o.components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
        if (it != list.end()) list.erase(it);
    }
};

namespace lifecycle {
void ActivateComponent(Component& c) { LifecycleRunner::Activate(c); }
void DisableComponent(Component& c) { LifecycleRunner::Disable(c); }
void ActivateTree(SceneObject& o) { LifecycleRunner::ActivateTree(o); }
void DeactivateTree(SceneObject& o) { LifecycleRunner::DeactivateTree(o); }
}  // namespace lifecycle

uint32_t detail::NextSubsystemSlot() {
    static uint32_t next = 0;
    return next++;
}

// Engines nest: the newest is current and its end brings the previous one back, so they must end
// in reverse order of creation.
Engine::Engine() : previous_(current_) { current_ = this; }

Engine::~Engine() {
    assert(current_ == this);
    // Scenes go before the subsystems, since destroy hooks may still call on them.
    routines_.Clear();
    scenes_.UnloadAll();
    Sweep();
    // First made, first freed: state made on first use by another subsystem's work (the collider
    // fields) is still there while that subsystem goes. A subsystem going may make state on first
    // use: by index, since that grows the list, and the newcomer goes in its turn.
    for (size_t i = 0; i < subsystems_.size(); ++i) {
        std::unique_ptr<Subsystem> going = std::move(subsystems_[i].system);
        bySlot_[subsystems_[i].slot] = nullptr;
        going.reset();
    }
    subsystems_.clear();
    current_ = previous_;
}

void Engine::AddSubsystemAt(uint32_t slot, std::unique_ptr<Subsystem> system) {
    assert((slot >= bySlot_.size() || !bySlot_[slot]) && "one subsystem per type");
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = system.get();
    subsystems_.push_back({slot, std::move(system)});
}

void Engine::RegisterComponent(Component& c) { components_.push_back(&c); }

// The entry is nulled, not erased, because a loop further up the stack may be walking the list by
// index. The pending starts hold plain pointers, so the component must leave that list too.
void Engine::UnregisterComponent(Component& c) {
    // Recent components are the likeliest to go (ghosts, segments): search from the back.
    auto it = std::find(components_.rbegin(), components_.rend(), &c);
    if (it != components_.rend()) {
        *it = nullptr;
        ++goneComponents_;
    }
    std::erase(pendingStart_, &c);
}

void Engine::QueueStart(Component& c) { pendingStart_.push_back(&c); }

// Held as handles, so an object requested twice, or freed before the sweep, simply reads as none.
void Engine::RequestDestroy(SceneObject& object) { destroyObjects_.emplace_back(&object); }
void Engine::RequestDestroy(Component& component) { destroyComponents_.emplace_back(&component); }

void Engine::RunStarts() {
    // A `Start` may queue more components, which run in the next round, or destroy ones in this
    // batch, whose handles then read as none.
    while (!pendingStart_.empty()) {
        std::vector<Handle<Component>> batch;
        batch.reserve(pendingStart_.size());
        for (Component* c : pendingStart_) batch.emplace_back(c);
        pendingStart_.clear();
        for (auto& h : batch)
            if (Component* c = h.Get()) LifecycleRunner::RunStart(*c);
    }
}

void Engine::ForEachComponent(void (*call)(Component&), uint8_t hook) {
    // The count is fixed up front, so components added during the pass wait for the next one.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !(c->unusedHooks_ & hook) && LifecycleRunner::Started(*c) && c->IsActiveAndEnabled()) call(*c);
    }
}

void Engine::Tick(double realDeltaSeconds) {
    Engine* outer = current_;
    current_ = this;
    if (!beforeNextFrame_.empty()) {
        // The work's own frames are top-level ticks of their own, and see an empty queue.
        std::vector<std::function<void()>> work = std::move(beforeNextFrame_);
        beforeNextFrame_.clear();
        for (auto& w : work) w();
    }
    TimeState& t = time_;
    ++t.frameCount;
    // Negative time counts as 0, and a long stall is cut to the maximum, which also limits the
    // physics steps below.
    const float unscaled = static_cast<float>(std::min<double>(std::max(realDeltaSeconds, 0.0), t.maximumDeltaTime));
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.unscaledTime += unscaled;
    t.time += t.deltaTime;

    input_.BeginFrame(inputQueue_);
    ForEachSubsystem([&](Subsystem& s) { s.OnInput(); });

    RunStarts();
    t.fixedAccumulator += t.deltaTime;
    constexpr double kStepEpsilon = 1e-7;
    // With a step of 0.02, a scaled delta of 0.05 runs two steps and carries 0.01 over. The
    // epsilon lets 0.01999995 count as a full step, so rounding does not push it into the next
    // frame.
    while (t.fixedAccumulator + kStepEpsilon >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachComponent(&LifecycleRunner::FixedUpdate, Component::kFixedUpdateHook);
        ForEachSubsystem([&](Subsystem& s) { s.OnPhysicsStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
        routines_.ResumePhysicsStep();
    }

    // Components enabled during the physics steps still get `Start` before their first `Update`.
    RunStarts();
    ForEachComponent(&LifecycleRunner::Update, Component::kUpdateHook);
    routines_.ResumeFrameWaits();
    ForEachSubsystem([&](Subsystem& s) { s.OnAnimate(); });
    ForEachComponent(&LifecycleRunner::LateUpdate, Component::kLateUpdateHook);
    scenes_.Process();
    ForEachSubsystem([&](Subsystem& s) { s.OnDraw(); });
    routines_.ResumeEndOfFrame();
    Sweep();
    CompactComponents();
    if (startupResumePending_ && !scenes_.LoadedScenes().empty()) {
        // Cleared before the call, so this resume is reported once.
        startupResumePending_ = false;
        SetAppPaused(false);
    }
    current_ = outer;
}

void Engine::Sweep() {
    // Hooks that run here may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : components) {
            Component* c = h.Get();
            if (!c || c->Object().IsPendingDestroy()) continue;  // goes with its object
            LifecycleRunner::FinishComponent(*c);
            LifecycleRunner::RemoveComponent(*c);
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            // A descendant already freed with its ancestor reads as none here.
            SceneObject* o = h.Get();
            if (!o) continue;
            LifecycleRunner::RunDestroyHooks(*o);
            // The destroy hooks may themselves have freed the object, so the handle is asked
            // again. Detaching hands over ownership, and the reset frees it.
            if (h.Get()) o->DetachFromOwner().reset();
        }
    }
}

void Engine::DestroyNow(std::unique_ptr<SceneObject> object) {
    if (!object) return;
    LifecycleRunner::RunDestroyHooks(*object);
    object.reset();
}

void Engine::CompactComponents() {
    // Components null their entry on destruction; squeeze the list once enough have gone.
    if (goneComponents_ > 64 && goneComponents_ * 2 > components_.size()) {
        std::erase(components_, nullptr);
        goneComponents_ = 0;
    }
}

void Engine::SetAppPaused(bool paused) {
    paused_ = paused;
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->IsActiveAndEnabled()) LifecycleRunner::Pause(*c, paused);
    // Components hear of the pause before the signal's listeners do.
    appPaused.Emit(paused);
}

void Engine::SetAppFocused(bool focused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->IsActiveAndEnabled()) LifecycleRunner::Focus(*c, focused);
    appFocused.Emit(focused);
}

}  // namespace engine
