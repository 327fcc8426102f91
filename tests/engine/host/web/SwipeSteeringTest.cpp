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
    Vec2 at;  // where the finger is; for Wait, x is the seconds waited
    Changes expected;  // the key changes the step sends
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

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeSteeringCases,
                         testing::Values(
                             // 0.6 of a 100-pixel cell is 60 pixels.
                             SwipeCase{"InsideTheDeadZoneNothingMoves",
                                       100,
                                       {{Step::Down, 1, {500, 500}, none},
                                        {Step::Move, 1, {559, 540}, none},
                                        {Step::Wait, 1, {1, 0}, none},
                                        {Step::Up, 1, {559, 540}, none}}},
                             SwipeCase{"LeavingTheDeadZoneMovesOnceTheLargerComponent",
                                       100,
                                       {{Step::Down, 1, {500, 500}, none},
                                        {Step::Move, 1, {570, 530}, Tap(R)},
                                        {Step::Move, 1, {690, 540}, none},  // on the same way: no second move
                                        {Step::Move, 1, {900, 560}, none},
                                        {Step::Up, 1, {900, 560}, none}}},
                             SwipeCase{"TurningMovesTheNewWay",
                                       100,
                                       {{Step::Down, 1, {500, 500}, none},
                                        {Step::Move, 1, {500, 570}, Tap(U)},  // y grows upwards
                                        {Step::Move, 1, {500, 500}, Tap(D)},  // 70 back from the last move's point
                                        {Step::Move, 1, {420, 500}, Tap(L)},
                                        {Step::Move, 1, {500, 520}, Tap(R)}}},
                             // Held still after its move, the finger holds the key from the hold delay on (the game
                             // repeats a held key) until it lifts or turns.
                             SwipeCase{"AFingerKeptDownRepeatsAfterTheHoldDelay",
                                       100,
                                       {{Step::Down, 1, {500, 500}, none},
                                        {Step::Wait, 1, {0.5f, 0}, none},  // before any move, holding is nothing
                                        {Step::Move, 1, {500, 400}, Tap(D)},
                                        {Step::Wait, 1, {0.3f, 0}, none},
                                        {Step::Wait, 1, {0.11f, 0}, Press(D)},
                                        {Step::Wait, 1, {1, 0}, none},
                                        {Step::Move, 1, {600, 400}, {{D, false}, {R, true}, {R, false}}},
                                        {Step::Wait, 1, {0.41f, 0}, Press(R)},
                                        {Step::Up, 1, {600, 400}, Release(R)}}},
                             SwipeCase{"AQuickSwipeLiftedBeforeTheDelayMovesOnce",
                                       100,
                                       {{Step::Down, 1, {500, 500}, none},
                                        {Step::Move, 1, {500, 600}, Tap(U)},
                                        {Step::Wait, 1, {0.3f, 0}, none},
                                        {Step::Up, 1, {500, 600}, none},
                                        {Step::Wait, 1, {1, 0}, none}}},
                             // The same finger motion steers on a screen with small cells and not with large ones.
                             SwipeCase{"TheDeadZoneFollowsTheCellSize",
                                       200,
                                       {{Step::Down, 1, {500, 500}, none},
                                        {Step::Move, 1, {570, 500}, none},
                                        {Step::Move, 1, {621, 500}, Tap(R)}}},
                             // A touch that starts on a button is that button's.
                             SwipeCase{"ATouchStartedOnAControlNeverSteers",
                                       100,
                                       {{Step::DownOnControl, 1, {500, 500}, none},
                                        {Step::Move, 1, {500, 700}, none},
                                        {Step::Wait, 1, {1, 0}, none},
                                        {Step::Up, 1, {500, 700}, none},
                                        {Step::Down, 2, {500, 500}, none},
                                        {Step::Move, 2, {500, 300}, Tap(D)}}},
                             // A second finger makes it a pinch: a held key goes, and nothing steers until every finger
                             // has lifted.
                             SwipeCase{"ASecondFingerStopsTheSwipe",
                                       100,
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

// A real swipe, played frame by frame at 60 frames a second: the finger goes down, travels in
// `moves` even steps (a touch move every few frames) over `seconds`, rests `rest` seconds and
// lifts. A finger that keeps travelling is one swipe however long it takes; only resting past the
// hold delay holds the key (its press is the second move, then the game repeats it).
struct TravelCase {
    const char* name;
    std::vector<Vec2> legs;  // the way travelled, leg after leg, in pixels (y up)
    int moves;  // touch moves per leg
    float seconds;  // per leg
    float rest;
    int movesStarted;  // key presses sent
};

class SwipeTravel : public testing::TestWithParam<TravelCase> {};

TEST_P(SwipeTravel, MovesOnceUnlessItTurnsOrRests) {
    constexpr float kFrame = 1.0f / 60;
    constexpr float kCell = 66;  // a 390-pixel-wide phone's cell: the dead zone is 40 pixels
    SwipeSteering swipe;
    swipe.SetCellPixels(kCell);
    int pressed = 0;
    const auto count = [&](const Changes& changes) {
        for (const auto& c : changes) pressed += c.down;
    };
    const auto frames = [&](float seconds) {
        for (float t = 0; t + kFrame / 2 < seconds; t += kFrame) count(swipe.Advance(kFrame));
    };
    Vec2 at{200, 400};
    count(swipe.Down(1, at));
    for (const Vec2& leg : GetParam().legs) {
        const Vec2 from = at;
        for (int i = 1; i <= GetParam().moves; ++i) {
            frames(GetParam().seconds / GetParam().moves);
            at = from + leg * (float(i) / GetParam().moves);
            count(swipe.Move(1, at));
        }
    }
    frames(GetParam().rest);
    count(swipe.Up(1));
    EXPECT_EQ(pressed, GetParam().movesStarted);
}

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTravel,
                         testing::Values(TravelCase{"Calm80PixelsIn0_2s", {{80, 0}}, 6, 0.2f, 0.05f, 1},
                                         TravelCase{"Long120PixelsIn0_3s", {{0, 120}}, 6, 0.3f, 0.05f, 1},
                                         TravelCase{"Slow100PixelsIn0_6s", {{-100, 0}}, 6, 0.6f, 0.05f, 1},
                                         TravelCase{"Slow100PixelsIn0_9s", {{100, 0}}, 6, 0.9f, 0.05f, 1},
                                         TravelCase{"Crawling100PixelsIn1_5s", {{0, -100}}, 10, 1.5f, 0.05f, 1},
                                         TravelCase{"AQuickFlick", {{120, 0}}, 2, 0.05f, 0, 1},
                                         TravelCase{"RestingAfterTheSwipeHolds", {{80, 0}}, 6, 0.2f, 0.5f, 2},
                                         TravelCase{"AClearTurnMovesTheNewWay", {{80, 0}, {0, 80}}, 6, 0.2f, 0.05f, 2},
                                         TravelCase{"BackAndForth", {{80, 0}, {-160, 0}}, 6, 0.3f, 0.05f, 2}),
                         [](const testing::TestParamInfo<TravelCase>& param) { return param.param.name; });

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
