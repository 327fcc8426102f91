#pragma once
// The names of the game's scenes, spelled once.

namespace game::SceneNames {

/// The gameplay scene; every level start, restart and next level loads it anew.
inline constexpr const char* kGamePlay = "GamePlay";

}  // namespace game::SceneNames
