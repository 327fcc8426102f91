#pragma once
// A fresh engine and headless host per test, with the log captured.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/headless/HeadlessHost.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : host(engine) {}

    /// Runs frames until `seconds` of real time have passed (the frame time is 1/60 s).
    void Run(double seconds) { host.RunFor(seconds); }

    engine::LogCapture log;
    engine::Engine engine;
    engine::HeadlessHost host;
};

}  // namespace testing_support
