// Cost of one move step of a 10-segment snake, from the command to the release of its move lock:
// the look-ahead ray, the step's tween sequence, the follow-up checks (support overlaps, the
// delayed second fall check, the any-move-left rays) and every frame of the engine in between,
// on the headless host's 1/60 s frames. The snake walks right along a 64-cell floor and is laid
// out again at the left end (outside the timing) when it reaches the right end.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/host/headless/HeadlessHost.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/world/BodyPartInfo.h"
#include "game/world/CellAnchor.h"
#include "game/puzzle/SnakeController.h"
#include "game/world/GameLayers.h"

namespace {

using namespace engine;

constexpr int kFloorCells = 64;
constexpr int kLength = 10;
constexpr int kStartColumn = kLength + 1;

Vec3 Anchor(int x, int y) { return game::CellAnchor(x, y); }

/// Boxes are centred on the cell anchor, where their objects sit.
void AddCellBox(SceneObject& o) { o.AddComponent<BoxCollider2D>().size = {0.9f, 0.9f}; }

void BuildSegment(SceneObject& root) {
    root.SetTag("Wall");
    root.SetLayer(Layers::NameToLayer("SnakeBody"));
    root.AddComponent<SpriteRenderer>();
    AddCellBox(root);
    root.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    root.AddComponent<game::BodyPartInfo>();
}

class Level {
public:
    Level() : host_(engine_) {
        Log::SetEcho(false);
        engine_.AddSubsystem<PhysicsWorld>();
        engine_.AddSubsystem<TweenManager>();
        game::GameLayers::Define();
        SceneObject::Create("Grid").AddComponent<GridLayout>();
        for (int x = 0; x < kFloorCells; ++x) {
            SceneObject& block = SceneObject::Create("ground");
            block.SetTag("Wall");
            block.SetLayer(Layers::NameToLayer("Ground"));
            block.GetTransform().SetPosition(Anchor(x, 0));
            AddCellBox(block);
        }
        Resources::RegisterTemplate("Snake/Body1", "Body1", BuildSegment);
        Resources::RegisterTemplate("Snake/Body2", "Body2", BuildSegment);

        SceneObject& head = SceneObject::Create("Snake");
        head.SetActive(false);
        head.SetTag("Player");
        head.SetLayer(Layers::NameToLayer("SnakeBody"));
        head.GetTransform().SetPosition(Anchor(kStartColumn, 1));
        head.AddComponent<SpriteRenderer>();
        AddCellBox(head);
        head.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
        snake_ = &head.AddComponent<game::SnakeController>();
        snake_->bodyTemplate1 = Resources::LoadTemplate("Snake/Body1");
        snake_->bodyTemplate2 = Resources::LoadTemplate("Snake/Body2");
        snake_->groundLayer = Layers::GetMask({"Ground", "Stone"});
        head.SetActive(true);
        LayOut();
    }

    /// Puts the snake back at the left end of the floor.
    void LayOut() {
        snake_->Initialize(Anchor(kStartColumn, 1), Vec2::Right(), kLength);
        host_.RunFrames(30);  // old segments go, the first expression check passes
    }
    bool AtRightEnd() const { return snake_->GetTransform().Position().x > kFloorCells - 2; }

    /// One command right and the frames until the lock is released; returns the frames run.
    int Step() {
        snake_->TryMove(Vec2::Right());
        int frames = 0;
        do {
            host_.RunFrame();
            ++frames;
        } while (snake_->isMoving && frames < 600);
        return frames;
    }

private:
    Engine engine_;
    HeadlessHost host_;
    game::SnakeController* snake_ = nullptr;
};

void BM_MoveStep10Segments(benchmark::State& state) {
    Level level;
    int64_t frames = 0, steps = 0;
    for (auto _ : state) {
        if (level.AtRightEnd()) {
            state.PauseTiming();
            level.LayOut();
            state.ResumeTiming();
        }
        frames += level.Step();
        ++steps;
    }
    state.counters["frames_per_step"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(steps));
}
BENCHMARK(BM_MoveStep10Segments)->Unit(benchmark::kMicrosecond);

}  // namespace
