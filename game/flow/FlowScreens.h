#pragma once
// The game's scenes and screens: the layout classes the screen and scene layouts may name
// (controllers with their buttons' actions and references), and the scenes "Entry" (the first
// scene, which starts the framework), "LoadataScene", "Home" and "GamePlay".
#include <string>

#include "game/common/SceneNames.h"

namespace engine {
class Engine;
}

namespace game {

class FlowScreens {
public:
    FlowScreens() = delete;

    static constexpr const char* kEntryScene = SceneNames::kEntry;

    /// Registers the flow's layout classes (once per engine).
    static void RegisterLayoutClasses();
    /// Registers the four scenes with `engine`'s scene loader; the entry scene goes on to
    /// `firstScene` (the loading scene, or "GamePlay" for a chosen level).
    static void RegisterScenes(engine::Engine& engine, const std::string& firstScene = "LoadataScene");

    /// Chooses campaign level `level` to be played instead of the saved one
    /// (GamePlayController::Chosen()). Returns an error naming the level's file or template, or
    /// empty.
    static std::string ChooseCampaignLevel(int level);
    /// Registers the scenes and loads the entry scene, which goes on to "GamePlay" when a level is
    /// chosen and to the loading scene otherwise: how every host starts the app.
    static void StartApp(engine::Engine& engine);
};

}  // namespace game
