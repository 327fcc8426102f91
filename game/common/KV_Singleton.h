#pragma once
// Single instances of the game's manager components.
//
// KV_Singleton<T>: one recorded instance per class. `Instance()` records the first live T in the
// loaded scenes, or creates an object named after the class with a T on it. It does not carry its
// object across scene changes: when the scene goes, the record reads as none and the next access
// finds or makes a new one.
//
// PersistentSingleton<T>: an instance that survives scene changes. The first one created records
// itself and marks its object to survive; any later one destroys its own object. First access with
// none recorded finds a live one or makes "<Class> Auto-Generated".
//
// PlainSingleton<T>: the latest created instance wins; none survives a scene change.
//
// Each class passes its own name, since C++ has no portable class-name reflection. The records
// belong to the current engine: a new engine starts with none. A class whose single instance has
// rules of its own (GridManager, EntryScene) keeps it in the same record, RecordedInstance<T>().
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace game {

template <class T>
struct InstanceRecord : engine::Subsystem {
    engine::Handle<T> instance;
};
/// The current engine's record of one class's single instance; it reads as none once that
/// instance is destroyed.
template <class T>
engine::Handle<T>& RecordedInstance() {
    return engine::Engine::Current().GetOrAddSubsystem<InstanceRecord<T>>().instance;
}
/// Whether the current engine, if any, has a live instance of T on record.
template <class T>
bool InstanceExists() {
    return engine::Engine::HasCurrent() && static_cast<bool>(RecordedInstance<T>());
}

template <class T>
class KV_Singleton : public engine::Component {
public:
    static T& Instance() {
        auto& recorded = RecordedInstance<T>();
        if (T* live = recorded.Get()) return *live;
        T* found = engine::Engine::Current().FindFirst<T>();
        if (!found) found = &engine::SceneObject::Create(std::string(T::kClassName)).AddComponent<T>();
        recorded = found;
        return *found;
    }
    static bool Exists() { return InstanceExists<T>(); }
    static void Reset() { RecordedInstance<T>().Reset(); }
};

template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* live = RecordedInstance<T>().Get()) return *live;
        if (T* found = engine::Engine::Current().FindFirst<T>()) {
            Adopt(*found);
            return *found;
        }
        // Its Awake records it.
        return engine::SceneObject::Create(std::string(T::kClassName) + " Auto-Generated").AddComponent<T>();
    }
    static bool Exists() { return InstanceExists<T>(); }

protected:
    /// Records this instance, or destroys its object when another one is recorded. Returns whether
    /// this one is the instance; derived Awake hooks return early when it is not.
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        if (T* live = RecordedInstance<T>().Get(); live && live != self) {
            engine::SceneObject::Destroy(&this->Object());
            return false;
        }
        Adopt(*self);
        return true;
    }
    void Awake() override { ClaimInstance(); }

private:
    static void Adopt(T& instance) {
        RecordedInstance<T>() = &instance;
        engine::SceneObject* root = &instance.Object();
        while (root->Parent()) root = root->Parent();
        engine::SceneObject::DontDestroyOnLoad(*root);
    }
};

template <class T>
class PlainSingleton : public engine::Component {
public:
    static T& Instance() {
        auto& recorded = RecordedInstance<T>();
        if (T* live = recorded.Get()) return *live;
        if (T* found = engine::Engine::Current().FindFirst<T>()) {
            recorded = found;
            return *found;
        }
        // Its Awake records it.
        return engine::SceneObject::Create(std::string(T::kClassName)).AddComponent<T>();
    }
    static bool Exists() { return InstanceExists<T>(); }

protected:
    void Awake() override { RecordedInstance<T>() = static_cast<T*>(this); }
};

}  // namespace game
