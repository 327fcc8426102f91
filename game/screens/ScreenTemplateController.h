#pragma once
// The stock screen component: closes the top screen on the back key.
#include "engine/core/Component.h"
#include "game/screens/IKeyBack.h"

namespace game {

class ScreenTemplateController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "ScreenTemplate";
    void OnKeyBack() override;
};

}  // namespace game
