/*
 * Keeps the table, held by the current engine, that turns a class name in a layout file into a
 * component with its actions and references. RegisterClass fills it, while ParseLayout and
 * BuildLayout read it through Find and NameOf, so a class has to be registered before the first
 * layout that uses it is parsed. The LayoutKeyOf specialisations supply the other half: the JSON
 * key that a reference to an engine component demands of its target.
 */
#include "game/screens/LayoutComponents.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/LoadingManager.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenTemplateController.h"
#include "game/screens/ShieldController.h"
#include "game/screens/ShieldManager.h"
#include "game/screens/TooltipManager.h"
#include "game/screens/TooltipTemplateController.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

// These strings must be spelled exactly like the component keys of a layout node, because
// CheckBindings looks for them among the target's keys. With a different spelling, a layout with
// such a reference would be refused.
template <>
const char* LayoutKeyOf<engine::Image>() {
    return "image";
}
template <>
const char* LayoutKeyOf<engine::Text>() {
    return "text";
}
template <>
const char* LayoutKeyOf<engine::Button>() {
    return "button";
}
template <>
const char* LayoutKeyOf<engine::Slider>() {
    return "slider";
}
template <>
const char* LayoutKeyOf<engine::Toggle>() {
    return "toggle";
}
template <>
const char* LayoutKeyOf<engine::CanvasGroup>() {
    return "group";
}
template <>
const char* LayoutKeyOf<engine::Canvas>() {
    return "canvas";
}
template <>
const char* LayoutKeyOf<engine::CanvasScaler>() {
    return "canvasScaler";
}
template <>
const char* LayoutKeyOf<engine::Camera>() {
    return "camera";
}
template <>
const char* LayoutKeyOf<engine::ClipPlayer>() {
    return "clips";
}
template <>
const char* LayoutKeyOf<engine::PointerEvents>() {
    return "pointerEvents";
}

namespace {
// As a subsystem of the current engine, the table gives each engine its own registrations.
struct ClassRegistry : engine::Subsystem {
    std::map<std::string, LayoutClass> classes;
};
std::map<std::string, LayoutClass>& Classes() {
    return engine::Engine::Current().GetOrAddSubsystem<ClassRegistry>().classes;
}
/// Look-ups make nothing.
const std::map<std::string, LayoutClass>* Registered() {
    const ClassRegistry* r = engine::Engine::Current().GetSubsystem<ClassRegistry>();
    return r ? &r->classes : nullptr;
}
}  // namespace

// Registering a name again replaces the earlier class. The name is copied out first because c is
// moved in the same call.
void LayoutComponents::RegisterClass(LayoutClass c) {
    std::string name = c.name;
    Classes().insert_or_assign(std::move(name), std::move(c));
}

const LayoutClass* LayoutComponents::Find(const std::string& name) {
    const auto* classes = Registered();
    if (!classes) return nullptr;
    auto it = classes->find(name);
    return it == classes->end() ? nullptr : &it->second;
}

// Searches in name order, so a type registered as both "B" and "A" is reported as "A".
std::string LayoutComponents::NameOf(std::type_index type) {
    if (const auto* classes = Registered())
        for (const auto& [name, c] : *classes)
            if (c.type == type) return name;
    return {};
}

// A layout parsed before this cannot be built until its classes are registered again.
void LayoutComponents::Clear() { Classes().clear(); }

void LayoutComponents::RegisterFrameworkClasses() {
    Register<UnscaledAnimation>("UnscaledAnimation");
    // The empty name binds the canvas of the manager's own object, which therefore needs a
    // "canvas" key. SceneShield needs UnscaledAnimation in its "components", and CheckBindings can
    // name that demand because the class is registered too.
    Register<GeneralManager>("GeneralManager", [](LayoutBindings<GeneralManager>& b) {
        b.Ref("BackgroundCamera", &GeneralManager::_backgroundCamera)
            .Ref("", &GeneralManager::_mainCanvas)
            .Ref("SceneShield", &GeneralManager::_sceneShield)
            .Ref("ScreenContainer", &GeneralManager::_screenContainer)
            .Ref("TopContainer", &GeneralManager::_topContainer)
            .Ref("ScreenLoadingContainer", &GeneralManager::_screenLoadingContainer)
            .Ref("TopShieldContainer", &GeneralManager::_topShieldContainer)
            .Ref("SceneLoadingContainer", &GeneralManager::_sceneLoadingContainer);
    });
    Register<ScreenManager>("ScreenManager");
    Register<SceneManager>("SceneManager");
    Register<ShieldManager>("ShieldManager");
    Register<TooltipManager>("TooltipManager");
    Register<LoadingManager>("LoadingManager");
    Register<ShieldController>("ShieldController", [](LayoutBindings<ShieldController>& b) {
        b.Ref("", &ShieldController::_unscaledAnimation);
    });
    Register<TooltipTemplateController>("TooltipTemplateController");
    Register<ScreenTemplateController>("ScreenTemplateController");
}

}  // namespace game
