// Building the frame's draw list for a full level: 300 sprites over five sorting layers, a few
// masks, a camera, some nested under moving parents.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Counts heap allocations, to show that a frame's build reuses the list's storage.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes these for frees of memory from the replaced `new` above, which is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

void BuildLevel(int sprites) {
    for (const char* layer : {"Background", "Ground", "Snake", "Foreground"}) SortingLayers::Define(layer);
    const char* layers[] = {"Default", "Background", "Ground", "Snake", "Foreground"};
    std::vector<std::shared_ptr<const Sprite>> pictures;
    for (int i = 0; i < 24; ++i) {
        Sprite s;
        s.name = "spriteSet1_Normal.bodyCorner_" + std::to_string(i);  // longer than small-string storage
        s.rect = {0, 0, 128, 128};
        s.pixelsPerUnit = 128;
        pictures.push_back(SpriteCatalog::Register(s));
    }
    SceneObject::Create("Main Camera").AddComponent<Camera>().orthographicSize = 8;
    auto& level = SceneObject::Create("Level");
    SceneObject* snake = &SceneObject::Create("Snake", &level);
    for (int i = 0; i < 3; ++i) SceneObject::Create("Mask", &level).AddComponent<SpriteMask>(pictures[0]);
    for (int i = 0; i < sprites; ++i) {
        SceneObject* parent = i % 10 == 0 ? snake : &level;
        auto& o = SceneObject::Create("Piece", parent);
        o.GetTransform().SetLocalPosition({static_cast<float>(i % 20), static_cast<float>(i / 20)});
        o.GetTransform().SetLocalRotationZ(static_cast<float>((i % 4) * 90));
        auto& r = o.AddComponent<SpriteRenderer>(pictures[static_cast<size_t>(i) % pictures.size()]);
        r.sortingLayerName = layers[i % 5];
        r.sortingOrder = (i * 7) % 11;
        r.flipX = i % 3 == 0;
        if (i % 10 == 0) r.maskInteraction = MaskInteraction::VisibleOutsideMask;
    }
}

void BM_BuildDrawList(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    auto& render = engine.AddSubsystem<RenderSystem>();
    BuildLevel(static_cast<int>(state.range(0)));
    const long first = gAllocations.load();
    render.Build();  // the first frame sizes the list and its strings
    state.counters["allocs/first"] = static_cast<double>(gAllocations.load() - first);
    const long before = gAllocations.load();
    for (auto _ : state) {
        render.Build();
        benchmark::DoNotOptimize(render.LastDrawList().items.data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["items"] = static_cast<double>(render.LastDrawList().items.size());
}
BENCHMARK(BM_BuildDrawList)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
