// One frame of a busy scene: 1,000 objects, each with an every-frame hook doing a little work, a
// routine that waits frame after frame, and an endless yo-yo move tween. The goal for the whole
// frame is well under 0.5 ms. The partial variants show what each kind of work costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int kObjects = 1000;
constexpr double kFrameTime = 1.0 / 60.0;

enum Parts : unsigned { kUpdates = 1, kRoutines = 2, kTweens = 4, kAll = 7 };

class Worker : public Component {
public:
    explicit Worker(bool update) : update_(update) {}
    Routine Idle() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
    float sum = 0;
    int frames = 0;

protected:
    void Update() override {
        if (!update_) return;
        const Vec3 p = GetTransform().Position();
        sum += std::sqrt(p.x * p.x + p.y * p.y + 1.f) * 0.001f;
    }

private:
    bool update_;
};

void RunFrames(benchmark::State& state, unsigned parts) {
    Engine engine;
    engine.AddSubsystem<TweenManager>();
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& o = SceneObject::Create("object");
        o.GetTransform().SetPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        auto& worker = o.AddComponent<Worker>((parts & kUpdates) != 0);
        if (parts & kRoutines) worker.StartRoutine(worker.Idle());
        if (parts & kTweens)
            Tweens::Move(o, o.GetTransform().Position() + Vec3{0, 0.5f, 0}, 0.4f + 0.001f * (i % 100))
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
    }
    engine.Tick(kFrameTime);  // Start hooks and first tween passes out of the measurement
    for (auto _ : state) engine.Tick(kFrameTime);
    state.counters["objects"] = kObjects;
}

void BM_Frame(benchmark::State& state) { RunFrames(state, kAll); }
void BM_FrameUpdatesOnly(benchmark::State& state) { RunFrames(state, kUpdates); }
void BM_FrameRoutinesOnly(benchmark::State& state) { RunFrames(state, kRoutines); }
void BM_FrameTweensOnly(benchmark::State& state) { RunFrames(state, kTweens); }
void BM_FrameEmpty(benchmark::State& state) { RunFrames(state, 0); }

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdatesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRoutinesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTweensOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMicrosecond);
