#pragma once
// The home screen: the saved level ("Lv.12"), the play button and the settings button.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/screens/IKeyBack.h"

namespace engine {
class Text;
}

namespace game {

class HomeController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "Home";

    engine::Handle<engine::Text> levelText;

    void OnPlayButtonPressed();
    void OnSettingButtonPressed();
    /// Opens the level list.
    void OnLevelsButtonPressed();
    void OnUpdateLevelText();
    void OnKeyBack() override;

protected:
    void OnEnable() override;
};

}  // namespace game
