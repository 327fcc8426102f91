#pragma once
// Builds a level's object template from a parsed level file. The root (named e.g. "Level_7")
// carries the GridManager and the grid layout (cell size 1, origin (0, 0)); below it sit the ground
// blocks, apples, stones, hazards, traps, exits with their passage masks, the goal, scenery and
// the snake from the snake's template, placed on the head cell.
//
// Placement: every object sits at its cell anchor (corner + (1/3, 2/3)), with its sprite and its
// collider centred there, so that the whole level lines up with the snake; a hovering apple's
// object sits at the cell centre, its collider still on the anchor. The snake rotates its head and
// tail transforms in steps of 90° about the anchor, so the snake's boxes must be centred on it, and
// the level's boxes follow the same lattice: it is the cell raster shifted by (-1/6, 1/6). A box
// stays inside the lattice square of its cell, so neighbours never overlap, a ray of length 1 from
// an anchor enters the next cell's box, and a trap senses only what stands in its own cell.
//   ground `#`   "Wall", layer "Ground", box 0.98
//   apple        "Apple", layer "Ground" (supports the snake and stones, blocks a push), box 0.9
//   stone        "Stone", layer "Stone", dynamic body with rotation frozen, box 0.8 x 0.9; it rests
//                a little below its anchor, so its sprite is raised by that much
//   spikes       "Kill", layer "Ground" (holds stones; the snake's support test skips "Kill"), box
//                0.98, and a trap trigger
//   saw          "Saw" on "Default", box 0.98 (seen first by the head's ray, no support for the
//                snake), a "Kill" guard of 0.9 on "Ground" inside it that holds stones and blocks
//                pushes, a spinning blade sprite and a trap trigger
//   trap         trigger box 0.8 on "Ignore Raycast": it senses only segments in its own cell
//   exit `E`     "Mask" trigger with PlayerMaskTrigger and Portal; its mask object holds a sprite
//                mask on each passage cell `~` reachable from it
//   goal `G`     "Goal", no collider (decoration); scenery `,` has SnapGrid and no collider
// Triggers do not hold stones, so stones pass through exits, goals and traps.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/assets/LevelFile.h"

namespace engine {
class SceneObject;
}

namespace game {

/// On a level's root: its title, its note (a rule it brings in) and its hint (the idea, not the
/// moves), for the gameplay screen to show.
class LevelCaption : public engine::Component {
public:
    std::string title;
    std::string notes;
    std::string hint;
};

class LevelTemplate {
public:
    LevelTemplate() = delete;

    static constexpr engine::Vec2 kColliderOffset{0, 0};
    /// From a hovering apple's object (the cell centre) to its anchor.
    static constexpr engine::Vec2 kHoveringOffset{-1.f / 6, 1.f / 6};
    static constexpr float kGroundSize = 0.98f;
    static constexpr float kItemSize = 0.9f;
    static constexpr float kTrapSize = 0.8f;
    static constexpr engine::Vec2 kStoneOffset{0, 0};
    static constexpr engine::Vec2 kStoneSize{0.8f, 0.9f};

    /// The template of `level`, named `name` (its instances are named `name` too).
    static engine::ObjectTemplate Make(std::shared_ptr<const LevelFile> level, std::string name);
    /// Fills `root` with the level.
    static void Build(const LevelFile& level, engine::SceneObject& root);
};

}  // namespace game
