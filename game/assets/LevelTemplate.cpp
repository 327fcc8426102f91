/*
 * Turns a parsed level into a tree of scene objects. Make wraps the level in a template whose
 * build function calls Build, and Build fills the root: grid components and caption first, then
 * ground, items, exits and finally the snake. The parts share one GridLayout on the root, and
 * traps, apples, scenery and exits keep a pointer to it, so it has to be added before them. What a
 * cell does in play is expressed by its tag, layer, colliders and components, while its picture is
 * a separate matter. For exits, the code also works out which cells must be masked while the snake
 * leaves.
 */
#include "game/assets/LevelTemplate.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/assets/SnakeTemplate.h"
#include "game/puzzle/PlayerMaskTrigger.h"
#include "game/puzzle/Stone.h"
#include "game/world/Apple.h"
#include "game/world/CellAnchor.h"
#include "game/world/GameLayers.h"
#include "game/world/GridManager.h"
#include "game/world/Portal.h"
#include "game/world/PortalRotate.h"
#include "game/world/SawRotate.h"
#include "game/world/SnapGrid.h"
#include "game/world/Trap.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

/// How far below its anchor a stone comes to rest on a ground block of the cell below.
constexpr float kStoneSink = 1 - LevelTemplate::kGroundSize / 2 - LevelTemplate::kStoneSize.y / 2;

std::shared_ptr<const engine::Sprite> Picture(const std::string& key) {
    return engine::Resources::Load<engine::Sprite>(engine::SpriteCatalog::kSpritePrefix + key);
}

std::string CellName(const char* kind, LevelPos p) {
    return std::string(kind) + "_" + std::to_string(p.x) + "_" + std::to_string(p.y);
}

// The position is local to the parent, so a grid position comes out right only under a parent that
// itself sits at the root's origin, as "Ground" and "ExitMask" do.
SceneObject& Place(SceneObject& parent, const char* kind, LevelPos p, Vec3 at) {
    SceneObject& o = SceneObject::Create(CellName(kind, p), &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

engine::SpriteRenderer& Draw(SceneObject& o, std::shared_ptr<const engine::Sprite> sprite, const char* sortingLayer,
                             int order = 0) {
    auto& renderer = o.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer.sortingLayerName = sortingLayer;
    renderer.sortingOrder = order;
    return renderer;
}

engine::BoxCollider2D& Box(SceneObject& o, Vec2 offset, Vec2 size, bool trigger = false) {
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.offset = offset;
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

Vec2 Square(float side) { return {side, side}; }

Vec3 Anchor(LevelPos p) { return CellAnchor(p.x, p.y); }
Vec3 Centre(LevelPos p) { return CellCentre(p.x, p.y); }

/// A trap trigger on its own child, so that the parent's collider keeps its layer.
void AddTrap(SceneObject& parent, LevelPos p, engine::GridLayout& grid) {
    // The child gets no position of its own, so its box, with the same offset as the parent's,
    // lies around the same centre.
    SceneObject& trap = SceneObject::Create(CellName("TrapTrigger", p), &parent);
    trap.SetLayer(engine::Layers::kIgnoreRaycast);
    Box(trap, LevelTemplate::kColliderOffset, Square(LevelTemplate::kTrapSize), true);
    trap.AddComponent<Trap>().grid = &grid;
}

// Cells outside the grid read as Empty, so a wall at the border counts its outer side as open.
bool IsGround(const LevelFile& level, int x, int y) { return level.At(x, y) == LevelCell::Wall; }

void BuildGround(const LevelFile& level, SceneObject& root) {
    SceneObject& ground = SceneObject::Create("Ground", &root);
    const auto tiles = engine::SpriteCatalog::Frames("level.groundTiles");
    const int groundLayer = GameLayers::Ground();
    for (LevelPos p : level.walls) {
        SceneObject& o = Place(ground, "Wall", p, Anchor(p));
        o.SetTag("Wall");
        o.SetLayer(groundLayer);
        Box(o, LevelTemplate::kColliderOffset, Square(LevelTemplate::kGroundSize));
        // Tile by neighbours: up 1, right 2, down 4, left 8 where the neighbour is ground too.
        const size_t bits = (IsGround(level, p.x, p.y + 1) ? 1u : 0u) | (IsGround(level, p.x + 1, p.y) ? 2u : 0u) |
                            (IsGround(level, p.x, p.y - 1) ? 4u : 0u) | (IsGround(level, p.x - 1, p.y) ? 8u : 0u);
        // The sum runs from 0 to 15 and is the index of the frame: ground to the right and below
        // gives 2 + 4 = 6, a lone block 0. If the catalog holds too few frames the wall has no
        // picture but keeps its collider.
        Draw(o, bits < tiles.size() ? tiles[bits] : nullptr, GameLayers::kSortGround);
    }
}

void BuildItems(const LevelFile& level, SceneObject& root, engine::GridLayout& grid) {
    const int groundLayer = GameLayers::Ground();
    for (const LevelApple& a : level.apples) {
        // A hovering apple changes its position and its box offset together; changing one without
        // the other would move the box away from the picture.
        SceneObject& o = Place(root, "Apple", a.pos, a.hovering ? Centre(a.pos) : Anchor(a.pos));
        o.SetTag("Apple");
        o.SetLayer(groundLayer);
        Box(o, a.hovering ? LevelTemplate::kHoveringOffset : LevelTemplate::kColliderOffset,
            Square(LevelTemplate::kItemSize));
        Draw(o, Picture("level.apple"), GameLayers::kSortItems);
        Apple& apple = o.AddComponent<Apple>();
        apple.isHovering = a.hovering;
        apple.grid = &grid;
    }
    for (LevelPos p : level.stones) {
        SceneObject& o = Place(root, "Stone", p, Anchor(p));
        o.SetTag("Stone");
        o.SetLayer(GameLayers::Stone());
        auto& body = o.AddComponent<engine::Rigidbody2D>();
        body.bodyType = engine::RigidbodyType2D::Dynamic;
        // The stone can fall and be moved, but not tip over.
        body.constraints = engine::RigidbodyConstraints2D::FreezeRotation;
        Box(o, LevelTemplate::kStoneOffset, LevelTemplate::kStoneSize);
        o.AddComponent<Stone>();
        // The body rests a little below the anchor; the picture is drawn where the anchor would be.
        SceneObject& art = SceneObject::Create("StoneArt", &o);
        art.GetTransform().SetLocalPosition({0, kStoneSink, 0});
        Draw(art, Picture("level.stone"), GameLayers::kSortItems, 1);
    }
    for (LevelPos p : level.spikes) {
        SceneObject& o = Place(root, "Spikes", p, Anchor(p));
        o.SetTag("Kill");
        o.SetLayer(groundLayer);
        // The spikes carry two boxes: this solid one, tagged "Kill" on the ground layer, and the
        // trigger that AddTrap puts on a child.
        Box(o, LevelTemplate::kColliderOffset, Square(LevelTemplate::kGroundSize));
        Draw(o, Picture("level.spikes"), GameLayers::kSortItems);
        AddTrap(o, p, grid);
    }
    for (LevelPos p : level.saws) {
        SceneObject& o = Place(root, "Saw", p, Anchor(p));
        o.SetTag("Saw");
        Box(o, LevelTemplate::kColliderOffset, Square(LevelTemplate::kGroundSize));
        // Inside the saw's box, so that the head's ray meets "Saw" first.
        SceneObject& guard = SceneObject::Create(CellName("SawGuard", p), &o);
        guard.SetTag("Kill");
        guard.SetLayer(groundLayer);
        Box(guard, LevelTemplate::kColliderOffset, Square(LevelTemplate::kItemSize));
        SceneObject& blade = SceneObject::Create(CellName("SawBlade", p), &o);
        Draw(blade, Picture("level.saw"), GameLayers::kSortItems);
        // The rotation goes on a child that holds nothing but the picture, which keeps it off the
        // objects that carry the saw's boxes.
        blade.AddComponent<SawRotate>();
        AddTrap(o, p, grid);
    }
    for (LevelPos p : level.traps) {
        SceneObject& o = Place(root, "Trap", p, Anchor(p));
        o.SetLayer(engine::Layers::kIgnoreRaycast);
        Box(o, LevelTemplate::kColliderOffset, Square(LevelTemplate::kTrapSize), true);
        Draw(o, Picture("level.trap"), GameLayers::kSortItems);
        o.AddComponent<Trap>().grid = &grid;
    }
    for (LevelPos p : level.goals) {
        SceneObject& o = Place(root, "Goal", p, Anchor(p));
        o.SetTag("Goal");
        // Decoration only: no collider, so the head's look-ahead (which reports a box containing
        // its origin at distance 0) never takes the flag for the cell ahead.
        Draw(o, Picture("level.goalFlag"), GameLayers::kSortItems);
    }
    const auto grass = engine::SpriteCatalog::Frames("level.grassTufts");
    for (LevelPos p : level.scenery) {
        SceneObject& o = Place(root, "Scenery", p, Anchor(p));
        // The tuft is picked from the cell's coordinates, not at random, so a level looks the same
        // each time it is built. With 4 frames, cell (2, 1) gives 14 + 3 = 17, and 17 % 4 = 1. The
        // empty test also prevents a modulo by zero.
        Draw(o, grass.empty() ? nullptr : grass[static_cast<size_t>(p.x * 7 + p.y * 3) % grass.size()],
             GameLayers::kSortItems);
        o.AddComponent<SnapGrid>().grid = &grid;
    }
}

/// The passage cells joined to the exit at `exit` through other passage cells, in discovery order.
std::vector<LevelPos> PassageOf(const LevelFile& level, LevelPos exit, std::set<LevelPos>& taken) {
    std::vector<LevelPos> cells;
    // The search starts from the exit, which is not itself a passage cell and so does not end up
    // in the result.
    std::vector<LevelPos> open{exit};
    while (!open.empty()) {
        LevelPos c = open.back();
        open.pop_back();
        for (LevelPos n :
             {LevelPos{c.x + 1, c.y}, LevelPos{c.x - 1, c.y}, LevelPos{c.x, c.y + 1}, LevelPos{c.x, c.y - 1}}) {
            // A cell is marked as taken when it is found, so it enters the list once and the
            // search ends. The set is shared by all exits of the level: where one passage joins
            // two exits, its cells go to the exit handled first. The search cannot leave the grid,
            // because cells outside it are Empty.
            if (level.At(n) != LevelCell::Passage || taken.contains(n)) continue;
            taken.insert(n);
            cells.push_back(n);
            open.push_back(n);
        }
    }
    return cells;
}

/// The way into an exit: the direction whose side cells are ground and that leads on into passage
/// or out of the grid. None for an exit that could only be entered from outside.
std::optional<LevelPos> EntryDirectionOf(const LevelFile& level, LevelPos exit) {
    // The first direction that fits wins, in the order right, left, down, up.
    for (LevelPos d : {LevelPos{1, 0}, LevelPos{-1, 0}, LevelPos{0, -1}, LevelPos{0, 1}}) {
        // Swapping the parts of d gives the cells across the way: for d = (1, 0) the sides are the
        // cells above and below the exit, for d = (0, 1) those to its right and left.
        const LevelPos side1{exit.x + d.y, exit.y + d.x}, side2{exit.x - d.y, exit.y - d.x};
        const LevelPos ahead{exit.x + d.x, exit.y + d.y}, behind{exit.x - d.x, exit.y - d.y};
        const LevelCell next = level.At(ahead);
        // At answers Empty both for an open cell and for one outside, so the bounds are tested
        // separately. In a level 10 wide, an exit at x = 9 with ground above and below leads
        // right, since x = 10 is outside. Width is that of the longest row, so a cell past the end
        // of a shorter row still counts as inside.
        const bool inGrid = ahead.x >= 0 && ahead.y >= 0 && ahead.x < level.Width() && ahead.y < level.Height();
        // The cell behind must not be ground, or the snake could not come in from that side.
        if (IsGround(level, side1.x, side1.y) && IsGround(level, side2.x, side2.y) &&
            !IsGround(level, behind.x, behind.y) && (next == LevelCell::Passage || !inGrid))
            return d;
    }
    return std::nullopt;
}

void BuildExits(const LevelFile& level, SceneObject& root, engine::GridLayout& grid) {
    // The run carries the snake its length plus two cells straight on from the exit: the mask
    // reaches that far for the longest snake the level allows, out of the grid if need be.
    const int longest = 3 + static_cast<int>(level.apples.size());
    std::set<LevelPos> taken;
    for (LevelPos p : level.exits) {
        std::vector<LevelPos> passage = PassageOf(level, p, taken);
        if (std::optional<LevelPos> d = EntryDirectionOf(level, p)) {
            // One cell more than the run needs. With 2 apples the longest snake is 5 and k goes up
            // to 8: from an exit at (9, 2) leading right, that is (10, 2) to (17, 2).
            for (int k = 1; k <= longest + 3; ++k) {
                const LevelPos c{p.x + k * d->x, p.y + k * d->y};
                // Passage cells found by the search are skipped, so that no cell gets two masks
                // for the same exit. An exit without a direction is masked over its joined passage
                // cells alone.
                if (std::find(passage.begin(), passage.end(), c) == passage.end()) passage.push_back(c);
            }
        }
        // Placed at the origin and not on the exit's cell, because the masks below it are given
        // full grid positions; moving this object would shift them all.
        SceneObject& mask = Place(root, "ExitMask", p, {});
        for (LevelPos c : passage) {
            SceneObject& cellMask = Place(mask, "PassageMask", c, Anchor(c));
            cellMask.AddComponent<engine::SpriteMask>(Picture("level.passageMask"));
        }
        SceneObject& exit = Place(root, "Exit", p, Anchor(p));
        exit.SetTag("Mask");
        Box(exit, LevelTemplate::kColliderOffset, Square(LevelTemplate::kItemSize), true);
        // The trigger gets the parent of the cell masks, so it reaches the whole set of this exit
        // through one object.
        exit.AddComponent<PlayerMaskTrigger>().mask = &mask;
        exit.AddComponent<Portal>().grid = &grid;
        SceneObject& art = SceneObject::Create(CellName("PortalArt", p), &exit);
        Draw(art, Picture("level.portal"), GameLayers::kSortItems);
        art.AddComponent<PortalRotate>();
    }
    // Pictures come from the passage cells written in the file, so the cells added above to
    // lengthen the mask get none. Order 1 sets them apart from the ground tiles, which use order 0
    // in the same sorting layer.
    for (LevelPos p : level.passage) {
        SceneObject& o = Place(root, "Passage", p, Anchor(p));
        Draw(o, Picture("level.passage"), GameLayers::kSortGround, 1);
    }
}

}  // namespace

engine::ObjectTemplate LevelTemplate::Make(std::shared_ptr<const LevelFile> level, std::string name) {
    // The function holds its own shared pointer, so the level lives as long as the template can
    // still be built, and several builds read the same unchanged data. The pointer must not be
    // null, as it is dereferenced without a test.
    return engine::ObjectTemplate{std::move(name), [level](SceneObject& root) { Build(*level, root); }};
}

void LevelTemplate::Build(const LevelFile& level, SceneObject& root) {
    // Comes first because the functions below ask GameLayers for the ground and stone layers.
    GameLayers::Define();
    root.AddComponent<GridManager>();
    engine::GridLayout& grid = root.AddComponent<engine::GridLayout>();
    auto& caption = root.AddComponent<LevelCaption>();
    caption.title = level.title;
    caption.notes = level.notes;
    caption.hint = level.hint;
    BuildGround(level, root);
    BuildItems(level, root, grid);
    BuildExits(level, root, grid);

    engine::SceneObject* snake = engine::Resources::Instantiate(*SnakeTemplate::Head(), &root);
    snake->SetName("Snake");
    // Only the head's cell is used here; the body cells in level.snake are not read.
    snake->GetTransform().SetLocalPosition(Anchor(level.head));
}

}  // namespace game
