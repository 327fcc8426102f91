#pragma once
// The names of the game's scenes, spelled once.

namespace game::SceneNames {

/// The app's first scene: it starts the screen framework and loads kLoadataScene.
inline constexpr const char* kEntry = "Entry";
/// The start-up loading scene; it loads kHome when its bar is full.
inline constexpr const char* kLoadataScene = "LoadataScene";
/// The home screen's scene.
inline constexpr const char* kHome = "Home";
/// The gameplay scene; every level start, restart and next level loads it anew.
inline constexpr const char* kGamePlay = "GamePlay";

}  // namespace game::SceneNames
