#pragma once
// One short-lived tooltip at a point of the world, in the top container. Its template is named by
// the `tooltipName` setting (off when empty) and lives in the screen folder.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/screens/TooltipBaseController.h"

namespace engine {
class SceneObject;
}

namespace game {

class GeneralManager;

class TooltipManager : public engine::Component {
public:
    engine::Handle<GeneralManager> generalManager;

    virtual void Setup(const std::string& tooltipName = "", const std::string& tooltipPath = "");
    virtual void LoadAndShowTooltip(const std::string& text, engine::Vec3 worldPosition, float targetY = 100);
    virtual void HideTooltipImmediately();

    engine::SceneObject* TopContainer() const;
    TooltipBaseController* Tooltip() const { return _tooltip.Get(); }

protected:
    void Awake() override;
    virtual void CreateAndShowTooltip(const std::string& templatePath, const std::string& text,
                                      engine::Vec3 worldPosition, float targetY);

private:
    std::string _tooltipName;
    std::string _tooltipPath;
    engine::Handle<TooltipBaseController> _tooltip;
};

}  // namespace game
