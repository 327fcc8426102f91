// The check for what should not happen: it logs an error naming the source place, from the
// project's folders down, and the function returns at once.
#include "engine/core/Check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

int steps = 0;
int halveLine = 0, stepLine = 0;  // where each check stands

int Halve(int n) {
    halveLine = __LINE__ + 1;
    BF_FAIL_IF_V(n % 2 != 0, -1, "odd: " + std::to_string(n));
    ++steps;
    return n / 2;
}

void Step(bool broken) {
    stepLine = __LINE__ + 1;
    BF_FAIL_IF(broken, "broken step");
    ++steps;
}

TEST(CheckTest, AFailedCheckLogsItsPlaceAndReturns) {
    LogCapture log;
    steps = 0;
    EXPECT_EQ(Halve(4), 2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Halve(3), -1);
    Step(true);
    EXPECT_EQ(steps, 1) << "nothing after a failed check runs";
    Step(false);
    EXPECT_EQ(steps, 2);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0],
              (LogLine{LogLevel::Error, "odd: 3 (tests/engine/core/CheckTest.cpp:" + std::to_string(halveLine) + ")"}));
    EXPECT_EQ(log.Lines()[1].text, "broken step (tests/engine/core/CheckTest.cpp:" + std::to_string(stepLine) + ")");
}

}  // namespace
}  // namespace engine
