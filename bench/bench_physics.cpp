// Cost of the physics layer in one frame of a level: a 30 x 20 cell level under one root object
// with 200 static boxes (ground), 10 dynamic boxes (stones resting on the ground), 30 kinematic
// boxes (snake segments moved every frame by setting their transforms), and the queries of a busy
// frame: 1,000 look-ahead ray casts and 1,000 support overlaps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int kWidth = 30, kHeight = 20;
constexpr int kQueries = 1000;
constexpr double kFrame = 1.0 / 60.0;

class Level {
public:
    Level() {
        engine_.AddSubsystem<PhysicsWorld>();
        const int ground = Layers::Define("Ground");
        const int stone = Layers::Define("Stone");
        const int snake = Layers::Define("SnakeBody");
        groundMask_ = 1u << ground;
        root_ = &SceneObject::Create("Level");
        // 200 ground cells: two bottom rows, side walls and five ledges.
        auto cell = [&](int x, int y) {
            auto& o = SceneObject::Create("ground", root_);
            o.GetTransform().SetLocalPosition({x + 0.5f, y + 0.5f, 0});
            o.SetLayer(ground);
            o.SetTag("Ground");
            o.AddComponent<BoxCollider2D>();
        };
        auto row = [&](int y, int from, int to) {
            for (int x = from; x < to; ++x) cell(x, y);
        };
        row(0, 0, kWidth);
        row(1, 0, kWidth);
        for (int y = 2; y < kHeight; ++y) cell(0, y), cell(kWidth - 1, y);
        row(5, 3, 27);
        row(8, 2, 28);
        row(11, 2, 28);
        row(14, 4, 26);
        row(17, 10, 16);
        // 10 stones resting on the bottom ground.
        for (int i = 0; i < 10; ++i) {
            auto& o = SceneObject::Create("stone", root_);
            o.GetTransform().SetLocalPosition({3.5f + 2 * i, 2.5f, 0});
            o.SetLayer(stone);
            auto& rb = o.AddComponent<Rigidbody2D>();
            rb.constraints = RigidbodyConstraints2D::FreezeRotation;
            o.AddComponent<BoxCollider2D>();
            stone_ = &o;
        }
        // A snake of 30 kinematic segments on the middle ledge.
        for (int i = 0; i < 30; ++i) {
            auto& o = SceneObject::Create("segment", root_);
            o.SetLayer(snake);
            o.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
            o.AddComponent<BoxCollider2D>().size = {0.9f, 0.9f};
            segments_.push_back(&o.GetTransform());
        }
        PlaceSnake(0);
        for (int i = 0; i < 120; ++i) engine_.Tick(kFrame);  // settle the stones
    }

    /// Moves the snake along the middle ledge, as its step tweens do.
    void PlaceSnake(int frame) {
        const float shift = std::fmod(frame * 0.05f, 4.f);
        for (size_t i = 0; i < segments_.size(); ++i)
            segments_[i]->SetLocalPosition({1.f / 3 + 26.f - i * 0.8f - shift, 9.f + 2.f / 3, 0});
    }

    /// The queries of a frame: look-ahead rays from every cell in turn, support probes under them.
    int Query(int frame) {
        int found = 0;
        static const Vec2 kDirections[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        for (int i = 0; i < kQueries; ++i) {
            const int c = (frame * 37 + i * 7) % (kWidth * kHeight);
            const Vec2 at{c % kWidth + 1.f / 3, c / kWidth + 2.f / 3};
            found += static_cast<int>(Physics2D::RaycastAll(at, kDirections[i & 3], 1.f).size());
            found += Physics2D::OverlapCircle(at + Vec2{0, -1}, 0.1f, groundMask_) != nullptr;
        }
        return found;
    }

    /// Resizes one stone's collider without moving anything, as a shape change at run time does.
    void ResizeStone(int frame) {
        auto* box = stone_->GetComponent<BoxCollider2D>();
        box->size = frame % 2 ? Vec2{0.9f, 0.9f} : Vec2{1, 1};
    }

    Engine& GetEngine() { return engine_; }

private:
    Engine engine_;
    SceneObject* root_ = nullptr;
    SceneObject* stone_ = nullptr;
    std::vector<Transform*> segments_;
    LayerMask groundMask_ = 0;
};

void BM_PhysicsFrame(benchmark::State& state) {
    Level level;
    int frame = 0, found = 0;
    for (auto _ : state) {
        level.PlaceSnake(++frame);
        found += level.Query(frame);
        level.GetEngine().Tick(kFrame);
    }
    benchmark::DoNotOptimize(found);
    state.SetLabel("30x20 level, 240 bodies, 1000 rays + 1000 overlaps per frame");
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrameManualSync(benchmark::State& state) {
    Level level;
    Physics2D::autoSyncTransforms = false;
    int frame = 0, found = 0;
    for (auto _ : state) {
        level.PlaceSnake(++frame);
        Physics2D::SyncTransforms();  // once after the moves, instead of in every query
        found += level.Query(frame);
        level.GetEngine().Tick(kFrame);
    }
    Physics2D::autoSyncTransforms = true;
    benchmark::DoNotOptimize(found);
    state.SetLabel("the same with autoSyncTransforms off and one SyncTransforms per frame");
}
BENCHMARK(BM_PhysicsFrameManualSync)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepsOnly(benchmark::State& state) {
    Level level;
    int frame = 0;
    for (auto _ : state) {
        level.PlaceSnake(++frame);
        level.GetEngine().Tick(kFrame);
    }
    state.SetLabel("frame without queries");
}
BENCHMARK(BM_PhysicsStepsOnly)->Unit(benchmark::kMicrosecond);

void BM_PhysicsQueriesOnly(benchmark::State& state) {
    Level level;
    int frame = 0, found = 0;
    for (auto _ : state) {
        level.PlaceSnake(++frame);  // the snake moved: queries must see it
        found += level.Query(frame);
    }
    benchmark::DoNotOptimize(found);
    state.SetLabel("1000 rays + 1000 overlaps");
}
BENCHMARK(BM_PhysicsQueriesOnly)->Unit(benchmark::kMicrosecond);

void BM_PhysicsQueriesAfterResize(benchmark::State& state) {
    Level level;
    int frame = 0, found = 0;
    for (auto _ : state) {
        level.ResizeStone(++frame);  // no transform changed: only the collider's own fields
        found += level.Query(frame);
    }
    benchmark::DoNotOptimize(found);
    state.SetLabel("1000 rays + 1000 overlaps after one collider's size changed");
}
BENCHMARK(BM_PhysicsQueriesAfterResize)->Unit(benchmark::kMicrosecond);

}  // namespace
