// One swipe, one move: a finger leaving the dead zone (measured in cells) moves once the way of its
// motion, turns with the finger, and repeats only when kept down past the hold delay.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/host/web/SwipeSteering.h"

namespace {

using engine::KeyCode;
using engine::SwipeSteering;
using engine::Vec2;

using Changes = SwipeSteering::Changes;

struct Step {
    enum Kind { Down, Move, Up, Wait, DownOnControl } kind;
    int finger;
    Vec2 at;            // where the finger is; for Wait, x is the seconds waited
    Changes expected;   // the key changes the step sends
};

struct SwipeCase {
    const char* name;
    float cellPixels;
    std::vector<Step> steps;
};

class SwipeSteeringCases : public testing::TestWithParam<SwipeCase> {};

std::string Describe(const Changes& changes) {
    std::string out;
    for (const auto& c : changes) out += std::to_string(int(c.key)) + (c.down ? " down; " : " up; ");
    return out.empty() ? "nothing" : out;
}

TEST_P(SwipeSteeringCases, SendsTheKeyChanges) {
    SwipeSteering swipe;
    swipe.SetCellPixels(GetParam().cellPixels);
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        Changes changes;
        switch (step.kind) {
            case Step::Down: changes = swipe.Down(step.finger, step.at); break;
            case Step::DownOnControl: changes = swipe.Down(step.finger, step.at, true); break;
            case Step::Move: changes = swipe.Move(step.finger, step.at); break;
            case Step::Up: changes = swipe.Up(step.finger); break;
            case Step::Wait: changes = swipe.Advance(step.at.x); break;
        }
        EXPECT_EQ(changes, step.expected) << "step " << i << ": sent " << Describe(changes);
    }
}

constexpr auto R = KeyCode::RightArrow, L = KeyCode::LeftArrow, U = KeyCode::UpArrow, D = KeyCode::DownArrow;
/// One move: the key down and up at once.
Changes Tap(KeyCode k) { return {{k, true}, {k, false}}; }
Changes Press(KeyCode k) { return {{k, true}}; }
Changes Release(KeyCode k) { return {{k, false}}; }
const Changes none;

INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeSteeringCases,
    testing::Values(
        // 0.6 of a 100-pixel cell is 60 pixels.
        SwipeCase{"InsideTheDeadZoneNothingMoves", 100,
                  {{Step::Down, 1, {500, 500}, none},
                   {Step::Move, 1, {559, 540}, none},
                   {Step::Wait, 1, {1, 0}, none},
                   {Step::Up, 1, {559, 540}, none}}},
        SwipeCase{"LeavingTheDeadZoneMovesOnceTheLargerComponent", 100,
                  {{Step::Down, 1, {500, 500}, none},
                   {Step::Move, 1, {570, 530}, Tap(R)},
                   {Step::Move, 1, {690, 540}, none},  // on the same way: no second move
                   {Step::Move, 1, {900, 560}, none},
                   {Step::Up, 1, {900, 560}, none}}},
        SwipeCase{"TurningMovesTheNewWay", 100,
                  {{Step::Down, 1, {500, 500}, none},
                   {Step::Move, 1, {500, 570}, Tap(U)},  // y grows upwards
                   {Step::Move, 1, {500, 500}, Tap(D)},  // 70 back from the last move's point
                   {Step::Move, 1, {420, 500}, Tap(L)},
                   {Step::Move, 1, {500, 520}, Tap(R)}}},
        // Held still after its move, the finger holds the key from the hold delay on (the game
        // repeats a held key) until it lifts or turns.
        SwipeCase{"AFingerKeptDownRepeatsAfterTheHoldDelay", 100,
                  {{Step::Down, 1, {500, 500}, none},
                   {Step::Wait, 1, {0.5f, 0}, none},  // before any move, holding is nothing
                   {Step::Move, 1, {500, 400}, Tap(D)},
                   {Step::Wait, 1, {0.3f, 0}, none},
                   {Step::Wait, 1, {0.11f, 0}, Press(D)},
                   {Step::Wait, 1, {1, 0}, none},
                   {Step::Move, 1, {600, 400}, {{D, false}, {R, true}, {R, false}}},
                   {Step::Wait, 1, {0.41f, 0}, Press(R)},
                   {Step::Up, 1, {600, 400}, Release(R)}}},
        SwipeCase{"AQuickSwipeLiftedBeforeTheDelayMovesOnce", 100,
                  {{Step::Down, 1, {500, 500}, none},
                   {Step::Move, 1, {500, 600}, Tap(U)},
                   {Step::Wait, 1, {0.3f, 0}, none},
                   {Step::Up, 1, {500, 600}, none},
                   {Step::Wait, 1, {1, 0}, none}}},
        // The same finger motion steers on a screen with small cells and not with large ones.
        SwipeCase{"TheDeadZoneFollowsTheCellSize", 200,
                  {{Step::Down, 1, {500, 500}, none},
                   {Step::Move, 1, {570, 500}, none},
                   {Step::Move, 1, {621, 500}, Tap(R)}}},
        // A touch that starts on a button is that button's.
        SwipeCase{"ATouchStartedOnAControlNeverSteers", 100,
                  {{Step::DownOnControl, 1, {500, 500}, none},
                   {Step::Move, 1, {500, 700}, none},
                   {Step::Wait, 1, {1, 0}, none},
                   {Step::Up, 1, {500, 700}, none},
                   {Step::Down, 2, {500, 500}, none},
                   {Step::Move, 2, {500, 300}, Tap(D)}}},
        // A second finger makes it a pinch: a held key goes, and nothing steers until every finger
        // has lifted.
        SwipeCase{"ASecondFingerStopsTheSwipe", 100,
                  {{Step::Down, 1, {500, 500}, none},
                   {Step::Move, 1, {500, 400}, Tap(D)},
                   {Step::Wait, 1, {0.5f, 0}, Press(D)},
                   {Step::Down, 2, {100, 100}, Release(D)},
                   {Step::Move, 1, {500, 300}, none},
                   {Step::Move, 2, {300, 100}, none},
                   {Step::Up, 1, {500, 300}, none},
                   {Step::Down, 3, {200, 200}, none},  // finger 2 is still down
                   {Step::Move, 3, {400, 200}, none},
                   {Step::Up, 3, {400, 200}, none},
                   {Step::Up, 2, {300, 100}, none},
                   // All lifted: the next finger down steers from its own start.
                   {Step::Down, 4, {100, 100}, none},
                   {Step::Move, 4, {30, 100}, Tap(L)}}}),
    [](const testing::TestParamInfo<SwipeCase>& param) { return param.param.name; });

TEST(SwipeSteering, CancelLetsGoOfTheHeldKey) {
    SwipeSteering swipe;
    swipe.SetCellPixels(100);
    swipe.Down(1, {0, 0});
    swipe.Move(1, {100, 0});
    swipe.Advance(1);
    ASSERT_EQ(swipe.Held(), R);
    EXPECT_EQ(swipe.Cancel(), Release(R));
    EXPECT_FALSE(swipe.Held());
    EXPECT_TRUE(swipe.Move(1, {300, 0}).empty());  // the cancelled finger no longer steers
}

}  // namespace
