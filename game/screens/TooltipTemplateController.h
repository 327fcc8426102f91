#pragma once
// The stock tooltip: one text, the first among the object's descendants.
#include "engine/core/Handle.h"
#include "game/screens/TooltipBaseController.h"

namespace engine {
class Text;
}

namespace game {

class TooltipTemplateController : public TooltipBaseController {
public:
    void SetText(const std::string& text) override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::Text> _contentText;
};

}  // namespace game
