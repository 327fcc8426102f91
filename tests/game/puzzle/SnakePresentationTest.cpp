/*
 * Checks what the snake looks like: which picture, flip and rotation each segment gets, the ghosts
 * played at bends and on the tail, and the head's expression. Sprites are registered under the key
 * they are read by, so comparing a renderer's sprite name tells which picture was chosen. Load
 * builds a level from grid text and stores its snake in the fixture, so it must run before the
 * other helpers. Shape can then lay the body over chosen cells, after which a test calls a drawing
 * method directly or lets frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelTemplate.h"
#include "game/assets/SnakeTemplate.h"
#include "game/flow/GameRuntime.h"
#include "game/puzzle/AnimSprite.h"
#include "game/puzzle/SnakeController.h"
#include "game/world/CellAnchor.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using game::HEAD_STATUS;
using game::SnakeController;

namespace {

// Only the name is filled in. The tests never look at pixels, and the name is enough to tell two
// pictures apart.
std::shared_ptr<const engine::Sprite> Named(const std::string& name) {
    engine::Sprite sprite;
    sprite.name = name;
    return engine::SpriteCatalog::Register(sprite);
}

/// Every picture key the snake's template reads, registered as a sprite named after its key.
void RegisterNamedPictures() {
    // Set prefix and field name are joined into one key, for example "spriteSet1_Normal." +
    // "bodyVertical", so the two looks of a segment never share a name.
    for (const char* set : {"spriteSet1_Normal.", "spriteSet2_Normal."}) {
        for (const char* field :
             {"tailHorizontal", "bodyHorizontal", "bodyVertical", "bodyCorner_TopLeft", "bodyCorner_TopRight"})
            (Named(std::string(set) + field));
        // Corners are registered twice: as single pictures for a resting bend and as frame lists
        // for the ghost that plays there while the snake turns.
        for (const char* frames : {"spriteBody_bodyCorner_TopLeft", "spriteBody_bodyCorner_TopRight"}) {
            const std::string key = std::string(set) + frames;
            engine::SpriteCatalog::RegisterFrames(key, {Named(key + "#0"), Named(key + "#1")});
        }
    }
    for (const char* head : {"head.head_idle", "head.head_idle2", "head.head_idle4", "head.head_die"}) Named(head);
    // Each animation gets two frames, key#0 and key#1. A name such as "head.eyeBlinkImgs#0"
    // therefore gives away both the animation and the frame on show.
    for (const char* frames : {"head.eatingImgs", "head.eyeBlinkImgs", "head.idleToEatImgs", "head.openToIdleImgs",
                               "head.stuckToIdleImgs", "head.idleToStuckImgs"}) {
        const std::string key = frames;
        engine::SpriteCatalog::RegisterFrames(key, {Named(key + "#0"), Named(key + "#1")});
    }
}

// Cells are kept as Vec2 so that directions can be added to them. The casts expect whole numbers,
// since a fraction would be cut off. Cell (3, 2) lies at x = 3 + 1/3, y = 2 + 2/3.
Vec3 Anchor(Vec2 cell) { return game::CellAnchor(static_cast<int>(cell.x), static_cast<int>(cell.y)); }

/// A level from grid text, with the snake of the real templates, in a game engine.
class SnakePresentationTest : public testing_support::EngineTest {
protected:
    // Runs before every test body, so the game's subsystems are in the engine by the time a level
    // is instantiated.
    SnakePresentationTest() { game::AddGameSubsystems(engine); }

    // Pictures are registered first because the templates look them up by key. The returned
    // reference and the member `snake` are the same controller, and a second Load points the
    // member at the new one.
    SnakeController& Load(const char* grid) {
        RegisterNamedPictures();
        auto parsed = game::ParseLevelText(std::string("---\n") + grid, "presentation");
        EXPECT_TRUE(parsed) << parsed.error;
        auto level = std::make_shared<const game::LevelFile>(*parsed.level);
        SceneObject* root = engine::Resources::Instantiate(game::LevelTemplate::Make(level, "Level_T"));
        snake = root->GetComponentInChildren<SnakeController>();
        return *snake;
    }

    /// Replaces the body with segments of the real templates on `cells` (head first), looks
    /// alternating 1, 2, 1, ... as a growing snake makes them.
    void Shape(const std::vector<Vec2>& cells) {
        // Index 0 is the head and stays. The old segments are destroyed before the resize, which
        // drops the handles needed to reach them.
        for (size_t i = 1; i < snake->bodyParts.size(); ++i) SceneObject::Destroy(snake->bodyParts[i].Get());
        snake->bodyParts.resize(1);
        snake->GetTransform().SetPosition(Anchor(cells[0]));
        // Odd indices take look 1 and even ones look 2, so the tail's look depends on the length:
        // with three cells the tail is index 2 and look 2, with four it is index 3 and look 1.
        for (size_t i = 1; i < cells.size(); ++i) {
            SceneObject* part =
                engine::Resources::Instantiate(i % 2 == 1 ? *snake->bodyTemplate1 : *snake->bodyTemplate2);
            part->GetTransform().SetPosition(Anchor(cells[i]));
            snake->bodyParts.emplace_back(part);
        }
    }

    engine::SpriteRenderer& Renderer(size_t i) { return *snake->bodyParts[i]->GetComponent<engine::SpriteRenderer>(); }
    // A missing sprite reads as "none", so a test can expect an empty renderer and a failed
    // comparison prints a name instead of dereferencing null.
    std::string Picture(size_t i) {
        auto& sprite = Renderer(i).sprite;
        return sprite ? sprite->name : "none";
    }
    float Rotation(size_t i) { return snake->bodyParts[i]->GetTransform().RotationZ(); }
    // Goes through headSpriteRenderer, the renderer the expression is drawn on, while Renderer(0)
    // is used for the head's flips.
    std::string HeadPicture() {
        return snake->headSpriteRenderer->sprite ? snake->headSpriteRenderer->sprite->name : "none";
    }

    SnakeController* snake = nullptr;
};

// The last text line is row 0 and rows count upwards, so H is cell (3, 1), standing on the floor,
// and E is (7, 4). The rows above the head are free for turning and for laying out bent bodies.
constexpr const char* kOpenField =
    ".......E\n"
    "........\n"
    "........\n"
    "...H....\n"
    "########\n";

// Unit steps between cells, with y growing upwards.
constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

// Only `direction` changes between the cases while the cells stay put, so the head's turn has to
// come from that field and not from where the neck lies.
TEST_F(SnakePresentationTest, HeadIsTurnedAndFlippedByItsDirection) {
    Load(kOpenField);
    struct Case {
        Vec2 direction;
        float rotation;
        bool flipped;
    };
    // Flipping both axes equals a half turn. With a picture that faces right, down is 180 + 90 =
    // 270 degrees, the same as -90, and up is 180 - 90 = 90.
    const Case cases[] = {{kRight, 0, false}, {kLeft, 0, true}, {kDown, 90, true}, {kUp, -90, true}};
    Shape({{3, 1}, {2, 1}, {1, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction);
        snake->direction = c.direction;
        snake->UpdateVisuals();
        EXPECT_FLOAT_EQ(Rotation(0), c.rotation);
        EXPECT_EQ(Renderer(0).flipX, c.flipped);
        EXPECT_EQ(Renderer(0).flipY, c.flipped);
        EXPECT_EQ(HeadPicture(), "head.head_idle");  // the picture belongs to the expression
    }
}

// One expected look of one segment. `segment` indexes bodyParts, where 0 is the head, and the
// picture name includes the set, so the alternating look is checked too.
struct SegmentCase {
    const char* what;
    std::vector<Vec2> cells;  // head first
    size_t segment;
    const char* picture;
    bool flipX, flipY;
    float rotation;  // expected rotation; middle segments keep the 33° set beforehand
};

// Steps are read from the head towards the tail, against the way the snake travels: "in" leads
// from the previous segment into this one and "out" leads on to the next. The tail has only an
// "in" step.
TEST_F(SnakePresentationTest, TailStraightAndCornerPiecesFollowTheTable) {
    Load(kOpenField);
    // Corner shapes: the middle segment at (3, 2), head at middle - in, tail at middle + out.
    auto corner = [](Vec2 in, Vec2 out) {
        Vec2 mid{3, 2};
        return std::vector<Vec2>{mid - in, mid, mid + out};
    };
    // Corners depend on the order of the steps, not just on which neighbours exist. "up right" is
    // (3, 1), (3, 2), (4, 2) and "left down" is (4, 2), (3, 2), (3, 1): the same three cells, but
    // a different picture and different flips.
    const SegmentCase cases[] = {
        {"tail in left", {{3, 1}, {2, 1}, {1, 1}}, 2, "spriteSet2_Normal.tailHorizontal", false, false, 0},
        {"tail in right", {{1, 1}, {2, 1}, {3, 1}}, 2, "spriteSet2_Normal.tailHorizontal", true, true, 0},
        {"tail in up", {{3, 1}, {3, 2}, {3, 3}}, 2, "spriteSet2_Normal.tailHorizontal", true, true, 90},
        {"tail in down", {{3, 3}, {3, 2}, {3, 1}}, 2, "spriteSet2_Normal.tailHorizontal", true, true, -90},
        {"tail of look 1", {{4, 1}, {3, 1}, {2, 1}, {1, 1}}, 3, "spriteSet1_Normal.tailHorizontal", false, false, 0},
        {"straight left", {{3, 1}, {2, 1}, {1, 1}}, 1, "spriteSet1_Normal.bodyHorizontal", false, false, 33},
        {"straight right", {{1, 1}, {2, 1}, {3, 1}}, 1, "spriteSet1_Normal.bodyHorizontal", true, true, 33},
        {"straight up", {{3, 1}, {3, 2}, {3, 3}}, 1, "spriteSet1_Normal.bodyVertical", true, true, 33},
        {"straight down", {{3, 3}, {3, 2}, {3, 1}}, 1, "spriteSet1_Normal.bodyVertical", false, false, 33},
        {"straight of look 2",
         {{4, 1}, {3, 1}, {2, 1}, {1, 1}},
         2,
         "spriteSet2_Normal.bodyHorizontal",
         false,
         false,
         33},
        {"up right", corner(kUp, kRight), 1, "spriteSet1_Normal.bodyCorner_TopRight", true, true, 33},
        {"left down", corner(kLeft, kDown), 1, "spriteSet1_Normal.bodyCorner_TopLeft", false, false, 33},
        {"down left", corner(kDown, kLeft), 1, "spriteSet1_Normal.bodyCorner_TopRight", false, false, 33},
        {"right up", corner(kRight, kUp), 1, "spriteSet1_Normal.bodyCorner_TopLeft", true, true, 33},
        {"up left", corner(kUp, kLeft), 1, "spriteSet1_Normal.bodyCorner_TopLeft", true, false, 33},
        {"right down", corner(kRight, kDown), 1, "spriteSet1_Normal.bodyCorner_TopRight", false, true, 33},
        {"down right", corner(kDown, kRight), 1, "spriteSet1_Normal.bodyCorner_TopLeft", false, true, 33},
        {"left up", corner(kLeft, kUp), 1, "spriteSet1_Normal.bodyCorner_TopRight", true, false, 33},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        Shape(c.cells);
        for (size_t i = 1; i < snake->bodyParts.size(); ++i) {
            // 33 is no multiple of 90, so it can't be mistaken for a computed angle. It must
            // survive on middle segments and be overwritten on the tail.
            snake->bodyParts[i]->GetTransform().SetRotationZ(33);
            Renderer(i).flipX = Renderer(i).flipY = true;  // cleared first, whatever they were
        }
        snake->UpdateVisuals();
        EXPECT_EQ(Picture(c.segment), c.picture);
        EXPECT_EQ(Renderer(c.segment).flipX, c.flipX);
        EXPECT_EQ(Renderer(c.segment).flipY, c.flipY);
        EXPECT_FLOAT_EQ(Rotation(c.segment), c.rotation);
    }
}

// The bend is drawn as a corner first, then GoStraight must replace it with the straight piece of
// its "in" step alone. Going up gives the vertical picture with both flips, as in the "straight
// up" row of the table.
TEST_F(SnakePresentationTest, GoStraightDrawsCornersFromTheirInStepAndCanSpareTheTail) {
    Load(kOpenField);
    Shape({{3, 1}, {3, 2}, {4, 2}});  // middle: in up, out right (a corner)
    snake->UpdateVisuals();
    ASSERT_EQ(Picture(1), "spriteSet1_Normal.bodyCorner_TopRight");
    // UpdateVisuals has just given the tail its picture. Emptying it makes any later write to the
    // tail visible.
    Renderer(2).sprite = nullptr;

    snake->GoStraight(true);
    EXPECT_EQ(Picture(1), "spriteSet1_Normal.bodyVertical");
    EXPECT_TRUE(Renderer(1).flipX && Renderer(1).flipY);
    EXPECT_EQ(Picture(2), "none");  // the tail is left alone

    // With false the tail is drawn as well, so the emptied renderer gets its picture back.
    snake->GoStraight(false);
    EXPECT_EQ(Picture(2), "spriteSet2_Normal.tailHorizontal");
}

TEST_F(SnakePresentationTest, TurningStepPlaysAGhostAtTheBendWhileTheBendIsDrawnStraight) {
    Load(kOpenField);
    Run(0.3);
    // First step, from (3, 1) up to (3, 2). It leaves the head facing up, so the next step to the
    // right makes a turn at (3, 2).
    snake->TryMove(kUp);
    Run(0.3);
    // Head (3, 2), body (3, 1), tail (2, 1): the body bends down-left.
    EXPECT_EQ(Picture(1), "spriteSet1_Normal.bodyCorner_TopRight");

    // No frame runs between this call and the checks below, so they see the very start of the
    // step.
    snake->TryMove(kRight);
    SceneObject* ghost = nullptr;
    // An active ghost must not sit in the pool, or the next request could hand it out while it
    // still plays.
    for (auto& pooled : snake->ghostPool) ASSERT_FALSE(pooled->ActiveSelf());
    // TryMove doesn't return the ghost, so it is looked up by its name prefix among the children
    // of the snake's parent.
    for (SceneObject* o : {snake->Object().Parent()})
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (o->Child(i).ActiveSelf() && o->Child(i).Name().starts_with("ghost_")) ghost = &o->Child(i);
    ASSERT_NE(ghost, nullptr);
    // The name holds the direction before the turn, then the one after it.
    EXPECT_EQ(ghost->Name(), "ghost_up_right_Snake (Transform)");
    // This is the anchor of (3, 2), the cell the head is leaving and where the bend will be.
    EXPECT_NEAR(ghost->GetTransform().Position().x, 3 + 1.f / 3, 1e-5f);
    EXPECT_NEAR(ghost->GetTransform().Position().y, 2 + 2.f / 3, 1e-5f);
    EXPECT_FLOAT_EQ(ghost->GetTransform().RotationZ(), 0);
    auto* anim = ghost->GetComponent<game::AnimSprite>();
    EXPECT_TRUE(anim->isPlay);
    EXPECT_EQ(anim->listImg, snake->spriteSet1_Normal.spriteBody_bodyCorner_TopLeft);
    // The frames are spread over one head step, so the ghost ends together with the move it
    // covers.
    EXPECT_FLOAT_EQ(anim->timePlay, snake->headMoveDuration);
    // During the step the segment entering the bend is drawn straight.
    EXPECT_EQ(Picture(1), "spriteSet1_Normal.bodyVertical");

    // One step plus a small margin. By then the ghost is switched off and back in the pool, which
    // returns to its starting size.
    Run(snake->headMoveDuration + 0.05);
    EXPECT_FALSE(ghost->ActiveSelf());
    EXPECT_EQ(snake->ghostPool.size(), static_cast<size_t>(snake->initialPoolSize));
    // Head (4, 2), body (3, 2) bends left-down.
    EXPECT_EQ(Picture(1), "spriteSet1_Normal.bodyCorner_TopLeft");
}

// Asks for 25 ghosts while the pool holds 20. No time passes between the calls, so none can come
// back early, and the last five have to be created.
TEST_F(SnakePresentationTest, GhostsBeyondThePoolAreMadeAndThenKept) {
    Load(kOpenField);
    const size_t pool = snake->ghostPool.size();
    ASSERT_EQ(pool, 20u);
    // Handles are kept so that each ghost can be tested for existence before it is used.
    std::vector<engine::Handle<SceneObject>> made;
    for (int i = 0; i < 25; ++i)
        made.emplace_back(
            snake->CreateGhostTrail(Anchor({1, 3}), snake->spriteSet1_Normal.spriteBody_bodyCorner_TopLeft, 90));
    EXPECT_TRUE(snake->ghostPool.empty());
    for (auto& g : made) {
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->ActiveSelf());
    }
    // After one step all 25 have finished. The five extra ones join the pool instead of being
    // destroyed, so it ends up larger than it began.
    Run(snake->headMoveDuration + 0.05);
    EXPECT_EQ(snake->ghostPool.size(), 25u);
    for (auto& g : made) EXPECT_FALSE(g->ActiveSelf());
    // The pool never shrinks: the next ghost comes out of it.
    SceneObject* again = snake->CreateGhostTrail(Anchor({1, 3}), {}, 0);
    // 24 means one was taken out; a newly created ghost would have left 25. The next check
    // confirms that it is one of the objects made earlier.
    EXPECT_EQ(snake->ghostPool.size(), 24u);
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](auto& g) { return g.Get() == again; }));
}

// The tail's ghost is a single object that is switched on and off. Two rounds with opposite flips
// show that it can be used again once its time is over.
TEST_F(SnakePresentationTest, GhostTailSitsOnTheTailForHalfAHeadStep) {
    Load(kOpenField);
    SceneObject* ghostTail = snake->ghosTail.Get();
    ASSERT_NE(ghostTail, nullptr);
    EXPECT_FALSE(ghostTail->ActiveSelf());
    engine::Transform& tail = snake->bodyParts.back()->GetTransform();
    for (bool flipX : {false, true}) {
        SCOPED_TRACE(flipX);
        snake->CreateGhostTail(tail, flipX);
        EXPECT_EQ(ghostTail->Parent(), &tail.Object());
        EXPECT_TRUE(ghostTail->ActiveSelf());
        // The offset is local to the tail, so the ghost moves along with it. An unflipped tail has
        // its body on the right, which puts -0.4 on the far side; flipping mirrors that to 0.4.
        EXPECT_FLOAT_EQ(ghostTail->GetTransform().LocalPosition().x, flipX ? 0.4f : -0.4f);
        Run(snake->headMoveDuration * 0.5 + 0.02);
        EXPECT_FALSE(ghostTail->ActiveSelf());
    }
    EXPECT_EQ(snake->ghostPool.size(), 20u);  // it never joins the pool
}

// A small level with the head at H. The direction is set by hand after loading, so a case can face
// the snake's own body.
struct ExpressionCase {
    const char* what;
    const char* grid;
    Vec2 direction;
    HEAD_STATUS status;
    const char* headPicture;
    bool openMouth;
};

TEST_F(SnakePresentationTest, HeadExpressionFollowsWhatIsAroundIt) {
    // Apples directly above or below open the mouth even when the snake faces right, while walls
    // and body count only ahead in these cases. The two LOOK cases have the apple in the same
    // relative cell, one right and one up, yet the hovering one gives a different picture.
    const ExpressionCase cases[] = {
        {"apple above while facing right", "...E\n.A..\n.H..\n####\n", kRight, HEAD_STATUS::MOUTH_OPEN,
         "head.idleToEatImgs#0", true},
        {"apple below", "....E\n.....\n..H..\n##A##\n", kRight, HEAD_STATUS::MOUTH_OPEN, "head.idleToEatImgs#0", true},
        {"wall ahead", "...E\n....\n..H#\n####\n", kRight, HEAD_STATUS::STUCK, "head.idleToStuckImgs#0", false},
        {"own body ahead", ".....E\n......\n...H..\n######\n", kLeft, HEAD_STATUS::STUCK, "head.idleToStuckImgs#0",
         false},
        {"apple one cell diagonally", "E...\n...A\n..H.\n####\n", kRight, HEAD_STATUS::LOOK, "head.head_idle4", false},
        {"hovering apple mainly to the right", "....E\n...a.\n..H..\n#####\n", kRight, HEAD_STATUS::LOOK,
         "head.head_idle2", false},
        {"nothing near", "....E\n.....\n..H..\n#####\n", kRight, HEAD_STATUS::IDLE1, "head.head_idle", false},
    };
    for (const ExpressionCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Resources::Clear();
        Load(c.grid);
        Run(0.05);  // the first expression comes 0.1 s after the layout
        snake->direction = c.direction;
        snake->OnChangeEmoji();
        EXPECT_EQ(snake->currentHeadStatus, c.status);
        // Read before another frame runs, so a transition still shows its first picture, #0.
        EXPECT_EQ(HeadPicture(), c.headPicture);
        EXPECT_EQ(snake->isOpenMouth, c.openMouth);
        // The loop after this still reads bodyParts through `snake`, so the controller has to
        // outlive the Destroy call. The frame run at the end then clears the level away before the
        // next case loads.
        SceneObject::Destroy(snake->Object().Parent());
        for (auto& part : snake->bodyParts) SceneObject::Destroy(part.Get());
        host.RunFrame();
    }
}

// The head stands at (2, 1) with an apple above it and a wall to its right, so both expressions
// can be reached just by removing the apple and changing the direction.
TEST_F(SnakePresentationTest, StuckLogsTheObstacleOnceAndAnOpenMouthClosesOneCheckLater) {
    Load("....E\n..A..\n..H#.\n#####\n");
    Run(0.2);
    ASSERT_EQ(snake->currentHeadStatus, HEAD_STATUS::MOUTH_OPEN);
    // The apple goes: the mouth stays open for one more check, then closes.
    for (auto* c : snake->Object().Parent()->GetComponentsInChildren<engine::BoxCollider2D>())
        if (c->Object().CompareTag("Apple")) SceneObject::Destroy(&c->Object());
    // A frame has to pass so that the destroyed apple is gone before the next check looks for it.
    host.RunFrame();
    // Faces the cell the apple has left. Facing right would find the wall and lead to STUCK
    // instead of idle.
    snake->direction = kUp;
    snake->OnChangeEmoji();
    EXPECT_EQ(snake->currentHeadStatus, HEAD_STATUS::MOUTH_OPEN);
    snake->OnChangeEmoji();
    EXPECT_EQ(snake->currentHeadStatus, HEAD_STATUS::IDLE1);
    EXPECT_EQ(HeadPicture(), "head.openToIdleImgs#0");

    snake->direction = kRight;
    snake->OnChangeEmoji();
    snake->OnChangeEmoji();
    EXPECT_EQ(snake->currentHeadStatus, HEAD_STATUS::STUCK);
    // Two checks against the same wall give two lines: the message is written per check, even
    // though the status stays STUCK.
    EXPECT_EQ(log.Count("detect gameobject: va chạm trực diện với Wall_3_1"), 2);
    EXPECT_EQ(HeadPicture(), "head.idleToStuckImgs#0");  // not replayed

    // Leaving STUCK takes a single check, unlike the open mouth, which lasts one check longer.
    snake->direction = kUp;
    snake->OnChangeEmoji();
    EXPECT_EQ(snake->currentHeadStatus, HEAD_STATUS::IDLE1);
    EXPECT_EQ(HeadPicture(), "head.stuckToIdleImgs#0");
}

TEST_F(SnakePresentationTest, DeadSnakeShowsTheDeadFaceAndEatingSkipsTheCheck) {
    Load(kOpenField);
    Run(0.2);
    // Both flags are set to show their order: while eating, the check leaves the status alone,
    // even for a dead snake. Clearing the flag lets the same call reach DIE.
    snake->isEatingApple = true;
    snake->IsDeath = true;
    snake->OnChangeEmoji();
    EXPECT_EQ(snake->currentHeadStatus, HEAD_STATUS::IDLE1);
    snake->isEatingApple = false;
    snake->OnChangeEmoji();
    EXPECT_EQ(snake->currentHeadStatus, HEAD_STATUS::DIE);
    EXPECT_EQ(HeadPicture(), "head.head_die");
}

TEST_F(SnakePresentationTest, IdleHeadBlinksEveryThreeSeconds) {
    Load(kOpenField);
    Run(0.2);
    ASSERT_EQ(snake->currentHeadStatus, HEAD_STATUS::IDLE1);
    // 0.2 + 2.7 = 2.9 s in total, just short of the blink. The next 0.25 s lead to 3.15 s, past
    // it.
    Run(2.7);
    EXPECT_EQ(HeadPicture(), "head.head_idle");
    Run(0.25);
    // Either blink frame may be on show by now, so only the prefix is compared. The small counter
    // shows that it started over with the blink.
    EXPECT_TRUE(HeadPicture().starts_with("head.eyeBlinkImgs#")) << HeadPicture();
    EXPECT_LT(snake->countTimeEyBlink, 0.3f);

    // Set by hand, without a check. One frame in LOOK puts the counter at exactly 0, so the wait
    // for a blink starts again instead of resuming.
    snake->currentHeadStatus = HEAD_STATUS::LOOK;
    host.RunFrame();
    EXPECT_EQ(snake->countTimeEyBlink, 0.f);
}

}  // namespace
