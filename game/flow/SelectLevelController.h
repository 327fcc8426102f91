#pragma once
// A level-select screen with a home button only; nothing opens it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "game/screens/IKeyBack.h"

namespace engine {
class Button;
}

namespace game {

class SelectLevelController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "SelectLevel";

    engine::Handle<engine::Button> _homeButton;

    void OnHomeButtonPressed();
    void OnKeyBack() override;

protected:
    void Awake() override;

private:
    engine::ScopedConnection homeClicked_;
};

}  // namespace game
