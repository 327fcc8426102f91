#pragma once
// The component classes a layout file may put on its objects ("components": ["HomeController"]),
// each registered by name with its bindings:
//
//   LayoutComponents::Register<HomeController>("HomeController", [](LayoutBindings<HomeController>& b) {
//       b.Action("OnPlayButtonPressed", &HomeController::OnPlayButtonPressed);  // "onClick" of a button
//       b.Ref("LevelText", &HomeController::_levelText);  // the object named "LevelText" below it
//   });
//
// A button's "onClick" (a toggle's or slider's "onValueChanged") names an action of a component
// on the same object or an ancestor. A reference names an object found breadth-first below the
// component's object ("" is the object itself); its field is set to that object's component of
// the field's type (or the object, for Handle<SceneObject>). Both are checked when the file is
// read, so a layout that names an unknown action, a missing object or a component it lacks is
// reported with the file and the field, and the template does not load.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class ClipPlayer;
class Image;
class PointerEvents;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

/// The layout key that gives an object a component of engine type W ("image", "text", ...);
/// empty for types that layouts add by class name or that every node has (RectTransform).
template <class W>
const char* LayoutKeyOf() {
    return "";
}
template <>
const char* LayoutKeyOf<engine::Image>();
template <>
const char* LayoutKeyOf<engine::Text>();
template <>
const char* LayoutKeyOf<engine::Button>();
template <>
const char* LayoutKeyOf<engine::Slider>();
template <>
const char* LayoutKeyOf<engine::Toggle>();
template <>
const char* LayoutKeyOf<engine::CanvasGroup>();
template <>
const char* LayoutKeyOf<engine::Canvas>();
template <>
const char* LayoutKeyOf<engine::CanvasScaler>();
template <>
const char* LayoutKeyOf<engine::Camera>();
template <>
const char* LayoutKeyOf<engine::ClipPlayer>();
template <>
const char* LayoutKeyOf<engine::PointerEvents>();

enum class ActionSignature { NoArgument, Float, Bool };

/// What a registered class offers layouts: type-erased actions and references.
struct LayoutClass {
    std::string name;
    std::type_index type = typeid(void);
    std::function<engine::Component&(engine::SceneObject&)> add;
    struct Action {
        ActionSignature signature = ActionSignature::NoArgument;
        std::function<void(engine::Component&)> call;
        std::function<void(engine::Component&, float)> callFloat;
        std::function<void(engine::Component&, bool)> callBool;
    };
    std::map<std::string, Action> actions;
    struct Ref {
        std::string objectName;
        /// The layout key the target must have ("image", ...); "" for a registered class (named by
        /// `fieldType`) or any object.
        std::string needs;
        std::type_index fieldType = typeid(void);
        /// Sets the field from the target; false when the target lacks the component.
        std::function<bool(engine::Component& owner, engine::SceneObject& target)> assign;
    };
    std::vector<Ref> refs;
};

template <class T>
class LayoutBindings {
public:
    explicit LayoutBindings(LayoutClass& c) : c_(c) {}

    LayoutBindings& Action(const std::string& name, void (T::*method)()) {
        auto& a = c_.actions[name];
        a.signature = ActionSignature::NoArgument;
        a.call = [method](engine::Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    LayoutBindings& Action(const std::string& name, void (T::*method)(float)) {
        auto& a = c_.actions[name];
        a.signature = ActionSignature::Float;
        a.callFloat = [method](engine::Component& c, float v) { (static_cast<T&>(c).*method)(v); };
        return *this;
    }
    LayoutBindings& Action(const std::string& name, void (T::*method)(bool)) {
        auto& a = c_.actions[name];
        a.signature = ActionSignature::Bool;
        a.callBool = [method](engine::Component& c, bool v) { (static_cast<T&>(c).*method)(v); };
        return *this;
    }
    template <class W>
    LayoutBindings& Ref(const std::string& objectName, engine::Handle<W> T::*field) {
        LayoutClass::Ref r;
        r.objectName = objectName;
        r.fieldType = typeid(W);
        if constexpr (std::is_same_v<W, engine::SceneObject>) {
            r.assign = [field](engine::Component& owner, engine::SceneObject& target) {
                static_cast<T&>(owner).*field = &target;
                return true;
            };
        } else {
            r.needs = LayoutKeyOf<W>();
            r.assign = [field](engine::Component& owner, engine::SceneObject& target) {
                W* w = target.GetComponent<W>();
                static_cast<T&>(owner).*field = w;
                return w != nullptr;
            };
        }
        c_.refs.push_back(std::move(r));
        return *this;
    }

private:
    LayoutClass& c_;
};

class LayoutComponents {
public:
    template <class T>
    static void Register(const std::string& name, std::function<void(LayoutBindings<T>&)> bind = {}) {
        LayoutClass c;
        c.name = name;
        c.type = typeid(T);
        c.add = [](engine::SceneObject& o) -> engine::Component& { return o.AddComponent<T>(); };
        if (bind) {
            LayoutBindings<T> b(c);
            bind(b);
        }
        RegisterClass(std::move(c));
    }
    /// The class registered under `name`, or null.
    static const LayoutClass* Find(const std::string& name);
    /// The name a class was registered under, or "".
    static std::string NameOf(std::type_index type);
    /// The framework's own classes (managers, controllers, UnscaledAnimation...).
    static void RegisterFrameworkClasses();
    /// Forgets every registration.
    static void Clear();

private:
    static void RegisterClass(LayoutClass c);
};

}  // namespace game
