// The event outbox on the frame thread, with its file in a temporary directory:
//   BM_RecordEvent      one analytics event stored (its own committed transaction)
//   BM_RecordAndExport  one event stored, then the frame's delivery: appended to the JSON-lines
//                       file and removed from the outbox (no collector)
//   BM_PumpIdle         a frame's delivery with nothing to do
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/services/AnalyticsService.h"

namespace {

struct BenchDirectory {
    std::filesystem::path path;
    BenchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "burrowfig-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::unique_ptr<engine::AnalyticsService> Open(const BenchDirectory& dir) {
    engine::EventDeliverySettings settings;
    settings.exportFile = dir.path / "events.jsonl";
    std::string error;
    return engine::AnalyticsService::Open((dir.path / "events.sqlite").string(), settings, error);
}

void BM_RecordEvent(benchmark::State& state) {
    BenchDirectory dir;
    auto service = Open(dir);
    for (auto _ : state) benchmark::DoNotOptimize(service->Record("analytics", "start_level_007"));
}
BENCHMARK(BM_RecordEvent)->Unit(benchmark::kMicrosecond);

void BM_RecordAndExport(benchmark::State& state) {
    BenchDirectory dir;
    auto service = Open(dir);
    for (auto _ : state) {
        service->Record("analytics", "ad_impression", {{"ad_format", "INTER"}, {"value", 0.008}});
        service->Pump(1.0 / 60);
    }
}
BENCHMARK(BM_RecordAndExport)->Unit(benchmark::kMicrosecond);

void BM_PumpIdle(benchmark::State& state) {
    BenchDirectory dir;
    auto service = Open(dir);
    for (auto _ : state) service->Pump(1.0 / 60);
}
BENCHMARK(BM_PumpIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
