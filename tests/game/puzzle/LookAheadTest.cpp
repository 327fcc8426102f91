// The snake's one look-ahead, which the move step and the "any move left" check share: the first
// collider within one cell that is not the head's own, triggers included, "Ignore Raycast" left out.
#include "tests/game/puzzle/PuzzleFixture.h"

using engine::Vec2;
using game::AheadKind;
using game::SnakeController;

namespace puzzle_test {
namespace {

struct AheadCase {
    const char* name;
    const char* tag;  ///< of the object one cell right of the head; none for an empty cell
    const char* layer;
    bool trigger;
    AheadKind expected;
};

class LookAheadTest : public PuzzleTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(LookAheadTest, NamesWhatTheRayMeetsFirst) {
    const AheadCase& c = GetParam();
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    engine::SceneObject* placed = nullptr;
    if (c.tag) {
        placed = &Block({4, 1}, c.tag, c.layer, "ahead", kBoxSize);
        placed->GetComponent<engine::BoxCollider2D>()->isTrigger = c.trigger;
    }

    const game::Ahead ahead = snake.LookAhead(Vec2::Right());
    EXPECT_EQ(ahead.kind, c.expected);
    EXPECT_EQ(ahead.collider ? &ahead.collider->Object() : nullptr,
              c.expected == AheadKind::Nothing ? nullptr : placed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LookAheadTest,
                         ::testing::Values(AheadCase{"EmptyCell", nullptr, nullptr, false, AheadKind::Nothing},
                                           AheadCase{"Ground", "Wall", "Ground", false, AheadKind::Wall},
                                           AheadCase{"Apple", "Apple", "Ground", false, AheadKind::Apple},
                                           AheadCase{"Stone", "Stone", "Stone", false, AheadKind::Stone},
                                           AheadCase{"GoalTrigger", "Goal", "Default", true, AheadKind::Goal},
                                           AheadCase{"ExitTrigger", "Mask", "Default", true, AheadKind::Mask},
                                           AheadCase{"Spikes", "Kill", "Ground", false, AheadKind::Hazard},
                                           AheadCase{"Saw", "Saw", "Default", false, AheadKind::Hazard},
                                           AheadCase{"UntaggedTrigger", "Untagged", "Default", true, AheadKind::Other},
                                           AheadCase{"TrapOnIgnoreRaycast", "Untagged", "Ignore Raycast", true,
                                                     AheadKind::Nothing}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LookAheadTest, SkipsOnlyTheHeadsOwnColliderAmongThoseAroundItsOrigin) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    // A trigger around the head is met at distance 0, before the wall one cell on.
    engine::SceneObject& ring = Block({3, 1}, "Goal", "Default", "ring", 1.5f);
    ring.GetComponent<engine::BoxCollider2D>()->isTrigger = true;
    Block({4, 1});
    game::Ahead ahead = snake.LookAhead(Vec2::Right());
    EXPECT_EQ(ahead.kind, AheadKind::Goal);
    ASSERT_NE(ahead.collider, nullptr);
    EXPECT_EQ(&ahead.collider->Object(), &ring);

    engine::SceneObject::Destroy(&ring);
    host.RunFrame();
    ahead = snake.LookAhead(Vec2::Right());
    EXPECT_EQ(ahead.kind, AheadKind::Wall);
    // Backwards the ray meets the neck, the snake's own body.
    ahead = snake.LookAhead(Vec2::Left());
    EXPECT_EQ(ahead.kind, AheadKind::Wall);
    ASSERT_NE(ahead.collider, nullptr);
    EXPECT_EQ(&ahead.collider->Object(), snake.bodyParts[1].Get());
}

}  // namespace
}  // namespace puzzle_test
