#pragma once
// The boot component of the app's first scene: starts the framework (Core::Init, Core::Set with
// the game's start-up settings) and loads the first real scene. A second copy (the first scene
// loaded again) removes itself before doing anything.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/common/SceneNames.h"

namespace game {

class EntryScene : public engine::Component {
public:
    /// The scene loaded after start-up; set in the first scene.
    std::string firstSceneName = SceneNames::kLoadataScene;

    static EntryScene* Instance();
    static void SetInstance(EntryScene* instance);

protected:
    void Awake() override;
};

}  // namespace game
