// A swipe holds the direction of the finger's motion from where it went down once it leaves the
// dead zone (measured in cells), follows the finger, and lets go inside the dead zone or on lift.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/host/web/SwipeSteering.h"

namespace {

using engine::KeyCode;
using engine::SwipeSteering;
using engine::Vec2;

struct Step {
    enum Kind { Down, Move, Up } kind;
    int finger;
    Vec2 at;
    std::optional<KeyCode> release, press;  // what the step must change
};

struct SwipeCase {
    const char* name;
    float cellPixels;
    std::vector<Step> steps;
};

class SwipeSteeringCases : public testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeSteeringCases, ChangesTheHeldDirection) {
    SwipeSteering swipe;
    swipe.SetCellPixels(GetParam().cellPixels);
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        const SwipeSteering::Change change = step.kind == Step::Down   ? swipe.Down(step.finger, step.at)
                                             : step.kind == Step::Move ? swipe.Move(step.finger, step.at)
                                                                       : swipe.Up(step.finger);
        EXPECT_EQ(change.release, step.release) << "step " << i;
        EXPECT_EQ(change.press, step.press) << "step " << i;
    }
}

constexpr auto R = KeyCode::RightArrow, L = KeyCode::LeftArrow, U = KeyCode::UpArrow, D = KeyCode::DownArrow;
constexpr auto none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeSteeringCases,
    testing::Values(
        // 0.6 of a 100-pixel cell is 60 pixels.
        SwipeCase{"InsideTheDeadZoneNothingIsHeld", 100,
                  {{Step::Down, 1, {500, 500}, none, none},
                   {Step::Move, 1, {559, 540}, none, none},
                   {Step::Up, 1, {559, 540}, none, none}}},
        SwipeCase{"LeavingTheDeadZoneHoldsTheLargerComponent", 100,
                  {{Step::Down, 1, {500, 500}, none, none},
                   {Step::Move, 1, {570, 530}, none, R},
                   {Step::Move, 1, {590, 540}, none, none},  // still right: nothing changes
                   {Step::Up, 1, {590, 540}, R, none}}},
        SwipeCase{"EachDirection", 100,
                  {{Step::Down, 1, {500, 500}, none, none},
                   {Step::Move, 1, {500, 570}, none, U},  // y grows upwards
                   {Step::Move, 1, {500, 420}, U, D},
                   {Step::Move, 1, {420, 450}, D, L},
                   {Step::Move, 1, {600, 520}, L, R}}},
        SwipeCase{"BackInsideTheDeadZoneLetsGo", 100,
                  {{Step::Down, 1, {500, 500}, none, none},
                   {Step::Move, 1, {430, 500}, none, L},
                   {Step::Move, 1, {480, 500}, L, none},
                   {Step::Move, 1, {430, 500}, none, L}}},
        // The same finger motion steers on a screen with small cells and not with large ones.
        SwipeCase{"TheDeadZoneFollowsTheCellSize", 200,
                  {{Step::Down, 1, {500, 500}, none, none},
                   {Step::Move, 1, {570, 500}, none, none},
                   {Step::Move, 1, {621, 500}, none, R}}},
        // A second finger makes it a pinch: the held direction goes, and nothing steers until
        // every finger has lifted.
        SwipeCase{"ASecondFingerStopsTheSwipe", 100,
                  {{Step::Down, 1, {500, 500}, none, none},
                   {Step::Move, 1, {500, 400}, none, D},
                   {Step::Down, 2, {100, 100}, D, none},
                   {Step::Move, 1, {500, 300}, none, none},
                   {Step::Move, 2, {300, 100}, none, none},
                   {Step::Up, 1, {500, 300}, none, none},
                   {Step::Down, 3, {200, 200}, none, none},  // finger 2 is still down
                   {Step::Move, 3, {400, 200}, none, none},
                   {Step::Up, 3, {400, 200}, none, none},
                   {Step::Up, 2, {300, 100}, none, none},
                   // All lifted: the next finger down steers from its own start.
                   {Step::Down, 4, {100, 100}, none, none},
                   {Step::Move, 4, {30, 100}, none, L}}}),
    [](const testing::TestParamInfo<SwipeCase>& param) { return param.param.name; });

TEST(SwipeSteering, CancelLetsGoOfTheHeldDirection) {
    SwipeSteering swipe;
    swipe.SetCellPixels(100);
    swipe.Down(1, {0, 0});
    swipe.Move(1, {100, 0});
    ASSERT_EQ(swipe.Held(), R);
    const SwipeSteering::Change change = swipe.Cancel();
    EXPECT_EQ(change.release, R);
    EXPECT_FALSE(swipe.Held());
    EXPECT_TRUE(swipe.Move(1, {200, 0}).Empty());  // the cancelled finger no longer steers
}

}  // namespace
