#pragma once
// The engine instance: scenes, clock, input, routines, subsystems and the frame loop. One engine
// is current at a time (the static facades Time, Input, Screen, Resources read it). Shared state
// belongs to an engine as one of its subsystems, so a new engine starts clean (docs/architecture.md
// names the few things that are the process's on purpose).
//
// One frame (`Tick`):
//   1. clock: real frame time capped at MaximumDeltaTime, scaled by the time scale
//   2. input stage: queued events become this frame's input; subsystems' OnInput (UI events)
//   3. pending Start hooks
//   4. physics steps while a fixed step of scaled time is due: FixedUpdate hooks, subsystems'
//      OnPhysicsStep (the world step and trigger hooks), then WaitPhysicsStep routines
//   5. pending Start hooks (for components made during the steps); Update hooks
//   6. routines waiting frames, seconds or conditions
//   7. subsystems' OnAnimate (tweens, clip players, audio)
//   8. LateUpdate hooks
//   9. scene loading
//  10. subsystems' OnDraw (the draw list)
//  11. WaitEndOfFrame routines
//  12. destruction sweep: objects and components destroyed this frame run OnDisable, OnDestroy
//      and are freed
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

/// A part of the engine: work at fixed points of the frame (physics, tweens, UI, rendering), or
/// state that belongs to one engine rather than to the process (resources, preferences, records of
/// single instances). Static facades such as `Resources` and `Prefs` reach the current engine's.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnInput() {}
    /// One fixed step of `dt` seconds, after the FixedUpdate hooks.
    virtual void OnPhysicsStep(float dt) {}
    virtual void OnAnimate() {}
    virtual void OnDraw() {}
};

namespace detail {
/// A small number per subsystem type, for a lookup without comparing type names.
uint32_t NextSubsystemSlot();
template <class T>
uint32_t SubsystemSlot() {
    static const uint32_t slot = NextSubsystemSlot();
    return slot;
}
}  // namespace detail

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() {
        assert(current_ && "no engine is running");
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }
    /// The current engine, or null.
    static Engine* CurrentOrNull() { return current_; }

    /// Runs one frame that took `realDeltaSeconds` of real time.
    void Tick(double realDeltaSeconds);
    /// Runs `work` once at the start of the next Tick, before its clock moves: between two frames
    /// a host shows. The work may run whole frames itself (Tick) that no host shows, for example to
    /// fast-forward the game; work queued from inside it waits for the Tick after.
    void RunBeforeNextFrame(std::function<void()> work) { beforeNextFrame_.push_back(std::move(work)); }

    TimeState& GetTime() { return time_; }
    const TimeState& GetTime() const { return time_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    InputQueue& GetInputQueue() { return inputQueue_; }
    const InputState& GetInput() const { return input_; }

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }

    /// Host events: OnAppPause / OnAppFocus on every live component, and these signals.
    void SetAppPaused(bool paused);
    void SetAppFocused(bool focused);
    bool AppPaused() const { return paused_; }
    /// A device's host calls this once at start: the engine then sends the resume that a phone
    /// reports right after start (SetAppPaused(false)) at the end of the first frame that has a
    /// scene loaded, when that scene's components are there to take it.
    void SendResumeOnceStarted() { startupResumePending_ = true; }
    Signal<bool> appPaused;
    Signal<bool> appFocused;

    /// Subsystems run in the order they were added; the engine owns them and frees them after its
    /// scenes, in the same order. One subsystem per type.
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        AddSubsystemAt(detail::SubsystemSlot<T>(), std::move(s));
        return ref;
    }
    /// The engine's subsystem of type T, or null.
    template <class T>
    T* GetSubsystem() const {
        const uint32_t slot = detail::SubsystemSlot<T>();
        return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
    }
    /// The engine's subsystem of type T, made on first use (engine-wide state).
    template <class T>
    T& GetOrAddSubsystem() {
        if (T* s = GetSubsystem<T>()) return *s;
        return AddSubsystem<T>();
    }

    /// Count of changes to any transform, layer, parent or active flag of this engine's objects.
    uint64_t ChangeStamp() const { return changeStamp_; }

    /// First live component of type T in the loaded scenes (the persistent one included), in scene
    /// and hierarchy order; inactive objects only with `includeInactive`.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        VisitObjects([&](SceneObject& o) {
            if (!includeInactive && !o.ActiveInHierarchy()) return false;
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitObjects([&](SceneObject& o) {
            if (includeInactive || o.ActiveInHierarchy())
                for (auto* t : o.GetComponents<T>()) out.push_back(t);
            return false;
        });
        return out;
    }

    /// Objects and components of the current frame's destruction; freed by the sweep.
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    /// Runs the destruction of a tree at once (scene unload): OnDisable, OnDestroy, children first.
    void DestroyNow(std::unique_ptr<SceneObject> object);

    /// Lifecycle bookkeeping used by SceneObject.
    void RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);
    void QueueStart(Component& c);
    /// While constructing (template building), adding components runs no hooks.
    bool Constructing() const { return constructionDepth_ > 0; }
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction() { --constructionDepth_; }

private:
    template <class F>
    void VisitObjects(F&& visit) const;
    void RunStarts();
    void ForEachComponent(void (*call)(Component&), uint8_t hook);
    void Sweep();
    void CompactComponents();
    void AddSubsystemAt(uint32_t slot, std::unique_ptr<Subsystem> system);

    TimeState time_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    InputQueue inputQueue_;
    InputState input_;
    struct SubsystemEntry {
        uint32_t slot;
        std::unique_ptr<Subsystem> system;
    };
    /// Calls `f` on every subsystem in the order added. By index: a subsystem made during the pass
    /// (state made on first use) may grow the list, and it joins the pass at its end.
    template <typename F>
    void ForEachSubsystem(F&& f) {
        for (size_t i = 0; i < subsystems_.size(); ++i) f(*subsystems_[i].system);
    }

    std::vector<SubsystemEntry> subsystems_;  // in the order added
    std::vector<Subsystem*> bySlot_;          // by SubsystemSlot
    uint64_t changeStamp_ = 0;
    std::vector<Component*> components_;  // creation order; null where one has gone
    size_t goneComponents_ = 0;           // the nulls in components_
    std::vector<Component*> pendingStart_;
    std::vector<std::function<void()>> beforeNextFrame_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    int constructionDepth_ = 0;
    int screenWidth_ = 720, screenHeight_ = 1600;
    bool paused_ = false;
    bool startupResumePending_ = false;
    Engine* previous_ = nullptr;
    static inline Engine* current_ = nullptr;

    friend class Component;
    friend class Transform;  // counts its changes in changeStamp_
};

/// The one implementation of interface T installed in an engine: a device's vibrator or store
/// review, the analytics outbox, the preferences store. The engine owns it and frees it with its
/// other subsystems, so a new engine starts with none installed. Each interface keeps a static
/// facade (`Vibrator::Device`, `Vibrator::Install`) over these two calls.
template <class T>
struct InstalledService : Subsystem {
    std::unique_ptr<T> service;
};

/// The current engine's T, or null: none is installed, or no engine is running.
template <class T>
T* CurrentService() {
    const Engine* engine = Engine::CurrentOrNull();
    const InstalledService<T>* slot = engine ? engine->GetSubsystem<InstalledService<T>>() : nullptr;
    return slot ? slot->service.get() : nullptr;
}

/// Makes `service` the current engine's T (null removes it) and returns the previous one.
template <class T>
std::unique_ptr<T> InstallService(std::unique_ptr<T> service) {
    std::swap(Engine::Current().GetOrAddSubsystem<InstalledService<T>>().service, service);
    return service;
}

}  // namespace engine

namespace engine {
template <class F>
void Engine::VisitObjects(F&& visit) const {
    // Depth-first over a tree; returns true to stop.
    auto walk = [&](auto& self, SceneObject& o) -> bool {
        if (o.IsPendingDestroy()) return false;
        if (visit(o)) return true;
        for (size_t i = 0; i < o.ChildCount(); ++i)
            if (self(self, o.Child(i))) return true;
        return false;
    };
    for (auto& scene : scenes_.LoadedScenes())
        for (size_t i = 0; i < scene->RootCount(); ++i)
            if (walk(walk, scene->Root(i))) return;
    auto& persistent = const_cast<SceneManager&>(scenes_).PersistentScene();
    for (size_t i = 0; i < persistent.RootCount(); ++i)
        if (walk(walk, persistent.Root(i))) return;
}
}  // namespace engine
