/*
 * Coroutines started on a component are driven by running frames one at a time and looking at what
 * they have logged. A routine runs until its co_await, is suspended, and logs again when a later
 * frame finds its wait over, so the log shows on which frame each wait ended. The fixture supplies
 * the host that runs frames and the engine whose running routines are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> events;
    bool flag = false;

    Routine Scaled(double s) {
        co_await WaitSeconds{s};
        events.push_back("scaled");
    }
    Routine Real(double s) {
        co_await WaitRealSeconds{s};
        events.push_back("real");
    }
    // Both conditions read the same flag: true ends the WaitUntil, and that same true then holds
    // the WaitWhile until the flag is cleared.
    Routine Steps() {
        events.push_back("first");  // runs inside StartRoutine
        co_await NextFrame{};
        events.push_back("second");
        co_await WaitUntil{[this] { return flag; }};
        events.push_back("until");
        co_await WaitWhile{[this] { return flag; }};
        events.push_back("while");
    }
    Routine Child() {
        co_await WaitSeconds{0.1};
        events.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        events.push_back("parent");
    }
    Routine EndOfFrame() {
        co_await WaitEndOfFrame{};
        events.push_back("end of frame");
    }
    Routine PhysicsStep() {
        co_await WaitPhysicsStep{};
        events.push_back("physics step");
    }
    // Has no end of its own, so it goes away only by being stopped, which suits the stop and
    // lifetime tests.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            events.push_back("tick");
        }
    }
    Routine ZeroWait() {
        co_await WaitSeconds{0};
        events.push_back("zero");
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    // The base fixture is constructed before this member, so its set-up is done when the object is
    // created. The reference is not to be used once the object is destroyed.
    Runner& runner = SceneObject::Create("runner").AddComponent<Runner>();
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(runner.events.begin(), runner.events.end(), e));
    }
};

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroRealWaitDoesNot) {
    Time::SetTimeScale(0);
    runner.StartRoutine(runner.Scaled(1));
    runner.StartRoutine(runner.Real(1));
    Run(1.0);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"real"}));
    Run(5.0);
    EXPECT_EQ(Count("scaled"), 0);
    Time::SetTimeScale(1);
    // The six seconds at scale zero counted for nothing, so the full second is still to wait: 59
    // frames make 59/60 s, and the 60th completes it.
    host.RunFrames(59);
    EXPECT_EQ(Count("scaled"), 0);
    host.RunFrame();
    EXPECT_EQ(Count("scaled"), 1);
}

TEST_F(RoutineTest, TenthOfASecondIsSixFramesAtSixtyHertz) {
    runner.StartRoutine(runner.Scaled(0.1));
    // Five frames are 5/60, about 0.083 s, still short of 0.1; the sixth reaches it.
    host.RunFrames(5);
    EXPECT_EQ(Count("scaled"), 0);
    host.RunFrame();
    EXPECT_EQ(Count("scaled"), 1);
}

TEST_F(RoutineTest, StepsAndConditions) {
    runner.StartRoutine(runner.Steps());
    EXPECT_EQ(runner.events, (std::vector<std::string>{"first"}));
    host.RunFrame();
    EXPECT_EQ(runner.events.back(), "second");
    host.RunFrames(3);
    EXPECT_EQ(runner.events.back(), "second");
    runner.flag = true;
    // One frame moves past one wait only: "until" is last because the flag, still true, now blocks
    // the next step.
    host.RunFrame();
    EXPECT_EQ(runner.events.back(), "until");
    runner.flag = false;
    host.RunFrame();
    EXPECT_EQ(runner.events.back(), "while");
}

TEST_F(RoutineTest, ZeroSecondWaitResumesOnALaterFrame) {
    runner.StartRoutine(runner.ZeroWait());
    // Even a wait of zero suspends, so nothing is logged inside StartRoutine.
    EXPECT_TRUE(runner.events.empty());
    host.RunFrame();
    EXPECT_EQ(runner.events, (std::vector<std::string>{"zero"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    runner.StartRoutine(runner.Parent());
    // The child ends on the sixth frame, but its parent is resumed one frame later, not in the
    // same one.
    Run(0.1);
    EXPECT_EQ(runner.events, (std::vector<std::string>{"child"}));
    host.RunFrame();
    EXPECT_EQ(runner.events, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, EndOfFrameAndPhysicsStepWaits) {
    runner.StartRoutine(runner.EndOfFrame());
    runner.StartRoutine(runner.PhysicsStep());
    host.RunFrame();  // 1/60 s: no physics step is due yet
    EXPECT_EQ(runner.events, (std::vector<std::string>{"end of frame"}));
    // Two frames add up to 2/60, about 0.033 s, by which time a physics step has come due.
    host.RunFrame();
    EXPECT_EQ(runner.events, (std::vector<std::string>{"end of frame", "physics step"}));
}

TEST_F(RoutineTest, StopByHandleStopAllAndOwnerLifetime) {
    RoutineHandle h = runner.StartRoutine(runner.Forever());
    host.RunFrames(2);
    // Starting logs nothing, as the loop waits before its first tick; two frames therefore give
    // two ticks. The count stays 2 through the later checks, so a routine that outlived its stop
    // would show up as a higher number.
    EXPECT_EQ(Count("tick"), 2);
    runner.StopRoutine(h);
    EXPECT_FALSE(h);
    host.RunFrames(2);
    EXPECT_EQ(Count("tick"), 2);

    runner.StartRoutine(runner.Forever());
    runner.StartRoutine(runner.Forever());
    runner.StopAllRoutines();
    host.RunFrame();
    EXPECT_EQ(Count("tick"), 2);

    runner.StartRoutine(runner.Forever());
    runner.Object().SetActive(false);  // deactivating the object ends its routines
    // Activating the object again must not revive the routine that was ended.
    runner.Object().SetActive(true);
    host.RunFrame();
    EXPECT_EQ(Count("tick"), 2);
    // The count is for the whole engine, so zero also shows that the routines stopped earlier are
    // gone.
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);

    runner.StartRoutine(runner.Forever());
    SceneObject::Destroy(&runner.Object());
    // After this the test asks only the engine, since runner belongs to the destroyed object.
    host.RunFrame();
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    runner.Object().SetActive(false);
    // The refusal shows as a handle that tests false.
    EXPECT_FALSE(runner.StartRoutine(runner.Forever()));
}

}  // namespace
