/*
 * Checks what the engine's services write to the trace while a capture is alive. The fixture
 * builds engine and host before its capture; the tests then call services or run frames and
 * compare the collected records in order, with time and frame stripped where they don't matter. A
 * last test checks that tracing is on only during a capture's lifetime.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/host/headless/HeadlessHost.h"

namespace {

using engine::TraceRecord;

class TraceTest : public testing::Test {
protected:
    TraceTest() : host(engine) {}
    /// The records without their time and frame.
    std::vector<TraceRecord> Bodies() {
        std::vector<TraceRecord> out;
        for (TraceRecord r : trace.Records()) {
            r.erase("t");
            r.erase("frame");
            out.push_back(r);
        }
        return out;
    }
    engine::LogCapture log;
    engine::Engine engine;
    engine::HeadlessHost host;
    // Declared last, so capturing starts once the engine and host are built and ends before they
    // are destroyed.
    engine::TraceCapture trace;
};

TEST_F(TraceTest, TheCoreServicesReportWhatTheyDo) {
    engine::Log::Warning("careful");
    engine::Prefs::SetInt("Level", 3);
    engine::Prefs::SetString("Name", "fig");
    engine::Prefs::DeleteKey("Name");
    // Name was set and then deleted before this save, so the flush counts it as the one deletion
    // and only Level as a write.
    engine::Prefs::Save();
    engine::Time::SetTimeScale(0);
    engine::Time::SetTimeScale(0);  // unchanged: no record
    engine::Time::SetTimeScale(1);
    const std::vector<TraceRecord> expected = {
        {{"kind", "log"}, {"level", "warning"}, {"text", "careful"}},
        {{"kind", "prefs.write"}, {"key", "Level"}, {"value", 3}},
        {{"kind", "prefs.write"}, {"key", "Name"}, {"value", "fig"}},
        {{"kind", "prefs.delete"}, {"key", "Name"}},
        {{"kind", "prefs.flush"}, {"deletions", 1}, {"writes", 1}},
        {{"kind", "timescale"}, {"scale", 0.0}},
        {{"kind", "timescale"}, {"scale", 1.0}},
    };
    EXPECT_EQ(Bodies(), expected);
}

TEST_F(TraceTest, RecordsCarryTheFrameClockAndRoundedNumbers) {
    host.RunFrames(30);
    engine::Trace::Record("probe", {{"share", 1.0 / 3}});
    // Joined before the records are read, so this one is present and comes second.
    std::thread([] { engine::Trace::Record("elsewhere"); }).join();
    const auto records = trace.Records();
    ASSERT_EQ(records.size(), 2u);
    // 30 frames make 0.5 seconds, 1/60 each, and 1/3 is cut to six decimals.
    EXPECT_EQ(records[0].dump(), R"({"t":0.5,"frame":30,"kind":"probe","share":0.333333})");
    // Another thread's record carries the main thread's latest frame.
    EXPECT_EQ(records[1]["frame"], 30);
}

// Uses no fixture, since the fixture's own capture would already have tracing enabled.
TEST(TraceSinkTest, WithoutASinkNothingIsBuilt) {
    EXPECT_FALSE(engine::Trace::Enabled());
    {
        engine::TraceCapture capture;
        EXPECT_TRUE(engine::Trace::Enabled());
    }
    EXPECT_FALSE(engine::Trace::Enabled());
}

}  // namespace
