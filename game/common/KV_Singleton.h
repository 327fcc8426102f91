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
// Each class passes its own name, since C++ has no portable class-name reflection.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace game {

template <class T>
class KV_Singleton : public engine::Component {
public:
    static T& Instance() {
        if (T* live = Recorded().Get()) return *live;
        if (T* found = engine::Engine::Current().FindFirst<T>()) {
            Recorded() = found;
            return *found;
        }
        engine::SceneObject& object = engine::SceneObject::Create(std::string(T::kClassName));
        T& created = object.AddComponent<T>();
        Recorded() = &created;
        return created;
    }
    static bool Exists() { return static_cast<bool>(Recorded()); }
    static void Reset() { Recorded().Reset(); }

private:
    static engine::Handle<T>& Recorded() {
        static engine::Handle<T> instance;
        return instance;
    }
};

template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* live = Recorded().Get()) return *live;
        if (T* found = engine::Engine::Current().FindFirst<T>()) {
            Adopt(*found);
            return *found;
        }
        engine::SceneObject& object = engine::SceneObject::Create(std::string(T::kClassName) + " Auto-Generated");
        return object.AddComponent<T>();  // its Awake records it
    }
    static bool Exists() { return static_cast<bool>(Recorded()); }

protected:
    /// Records this instance, or destroys its object when another one is recorded. Returns whether
    /// this one is the instance; derived Awake hooks return early when it is not.
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        if (T* live = Recorded().Get(); live && live != self) {
            engine::SceneObject::Destroy(&this->Object());
            return false;
        }
        Adopt(*self);
        return true;
    }
    void Awake() override { ClaimInstance(); }

private:
    static void Adopt(T& instance) {
        Recorded() = &instance;
        engine::SceneObject* root = &instance.Object();
        while (root->Parent()) root = root->Parent();
        engine::SceneObject::DontDestroyOnLoad(*root);
    }
    static engine::Handle<T>& Recorded() {
        static engine::Handle<T> instance;
        return instance;
    }
};

template <class T>
class PlainSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* live = Recorded().Get()) return *live;
        if (T* found = engine::Engine::Current().FindFirst<T>()) {
            Recorded() = found;
            return *found;
        }
        engine::SceneObject& object = engine::SceneObject::Create(std::string(T::kClassName));
        return object.AddComponent<T>();
    }
    static bool Exists() { return static_cast<bool>(Recorded()); }

protected:
    void Awake() override { Recorded() = static_cast<T*>(this); }

private:
    static engine::Handle<T>& Recorded() {
        static engine::Handle<T> instance;
        return instance;
    }
};

}  // namespace game
