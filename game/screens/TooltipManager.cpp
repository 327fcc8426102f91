/*
 * Creates a tooltip on the first request and reuses that object afterwards. `Setup` supplies the
 * template name and folder, and a request with no name set does nothing. The tooltip is held by a
 * handle, so once its object is destroyed the next request instantiates a new one.
 */
#include "game/screens/TooltipManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/TooltipBaseController.h"

namespace game {

void TooltipManager::Awake() {
    engine::SceneObject::DontDestroyOnLoad(Object());
    // Looks for a general manager only when none was assigned.
    if (!generalManager) generalManager = engine::Engine::Current().FindFirst<GeneralManager>();
}

void TooltipManager::Setup(const std::string& tooltipName, const std::string& tooltipPath) {
    _tooltipName = tooltipName;
    _tooltipPath = tooltipPath;
}

engine::SceneObject* TooltipManager::TopContainer() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->TopContainer() : nullptr;
}

void TooltipManager::LoadAndShowTooltip(const std::string& text, engine::Vec3 worldPosition, float targetY) {
    if (_tooltipName.empty()) return;
    if (TooltipBaseController* tooltip = _tooltip.Get()) {
        // The container is fetched anew for each request, so a reused tooltip follows a change of
        // top container. This precedes showing, because the tooltip looks for its canvas among its
        // parents.
        tooltip->Object().SetParent(TopContainer(), true);
        tooltip->ShowTooltip(text, worldPosition, targetY);
        return;
    }
    CreateAndShowTooltip(_tooltipPath + "/" + _tooltipName, text, worldPosition, targetY);
}

// A missing template is logged and leaves the stored handle as it was, so the next request tries
// again.
void TooltipManager::CreateAndShowTooltip(const std::string& templatePath, const std::string& text,
                                          engine::Vec3 worldPosition, float targetY) {
    engine::SceneObject* object = engine::Resources::Instantiate(templatePath, TopContainer());
    if (!object) {
        engine::Log::Error("Tooltip not found: " + templatePath);
        return;
    }
    object->SetName(_tooltipName);
    _tooltip = object->GetComponent<TooltipBaseController>();
    if (TooltipBaseController* tooltip = _tooltip.Get()) tooltip->ShowTooltip(text, worldPosition, targetY);
}

void TooltipManager::HideTooltipImmediately() {
    if (TooltipBaseController* tooltip = _tooltip.Get()) tooltip->HideToolTip();
}

}  // namespace game
