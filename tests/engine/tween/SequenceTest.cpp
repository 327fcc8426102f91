/*
 * Runs sequences of tweens through a headless engine and checks when their items start, end and
 * report back. Tests build a timeline, step whole frames of 1/60 s, then compare object positions
 * and the recorded order of callbacks. A sequence frees itself after completing, so tests that
 * look at it later hold a Handle and not the bare reference. Other cases cover loops, killing,
 * forced completion and targets destroyed on the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

/// Three segments of a body, tweened together as one step.
class SequenceTest : public testing_support::TweenTest {
protected:
    SceneObject& head = SceneObject::Create("head");
    SceneObject& body = SceneObject::Create("body");
    SceneObject& tail = SceneObject::Create("tail");
    // Names in the order in which their callbacks fired, so one comparison checks both order and
    // count.
    std::vector<std::string> events;

    // Moves the segment by 1 along x from where it stands at the time of this call. The callback
    // reads the name when it fires, so it relies on the segment still being alive then.
    Tween& Step(SceneObject& segment, float duration) {
        return Tweens::Move(segment, segment.GetTransform().Position() + Vec3{1, 0, 0}, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, &segment] { events.push_back(segment.Name()); });
    }
    // Joins in the order tail, body, head, while the tweens end in the order head (0.04 s), tail
    // (0.06 s), body (0.1 s). The difference lets a test tell time order from item order.
    Sequence& BodyStep() {
        Sequence& s = Tweens::NewSequence();
        s.Join(Step(tail, 0.06f)).Join(Step(body, 0.1f)).Join(Step(head, 0.04f));
        s.OnComplete([this] { events.push_back("sequence"); });
        return s;
    }
};

TEST_F(SequenceTest, CompletesOnceWhenAllJoinedTweensHaveEnded) {
    Sequence& s = BodyStep();
    Handle<Sequence> handle(&s);
    EXPECT_FLOAT_EQ(s.Duration(), 0.1f);
    // Three frames are 0.05 s, past the head's 0.04 s. The tail follows in frame 4 (0.067 s) and
    // the body in frame 6 (0.1 s), which also ends the sequence.
    host.RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"head"}));
    EXPECT_EQ(head.GetTransform().Position().x, 1.f);
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"head", "tail"}));
    host.RunFrame();
    EXPECT_TRUE(handle && handle->IsActive());
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"head", "tail", "body", "sequence"}));
    EXPECT_FALSE(handle);  // completed and freed
    host.RunFrames(10);
    EXPECT_EQ(events.size(), 4u);
    for (SceneObject* o : {&head, &body, &tail}) EXPECT_EQ(o->GetTransform().Position().x, 1.f);
}

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackPlaceItemsOnTheTimeline) {
    Sequence& s = Tweens::NewSequence();
    // Append places an item at the current end and Join at the start of the item appended last.
    // Insert takes a time on the timeline, so its tween runs from 0.2 to 0.25 and does not
    // lengthen the sequence.
    s.Append(Tweens::Move(head, {6, 0, 0}, 0.1f).SetEase(Ease::Linear))  // 0 .. 0.1
        .Join(Tweens::Scale(head, {2, 2, 2}, 0.05f).SetEase(Ease::Linear))  // 0 .. 0.05
        .AppendInterval(0.05f)  // 0.1 .. 0.15
        .AppendCallback([&] { events.push_back("callback"); })  // 0.15
        .Append(Tweens::Move(head, {12, 0, 0}, 0.1f).SetEase(Ease::Linear))  // 0.15 .. 0.25, from 6
        .Insert(0.2f, Tweens::MoveLocal(tail, {0, 3, 0}, 0.05f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
    Handle<Sequence> handle(&s);
    auto x = [&] { return head.GetTransform().Position().x; };
    host.RunFrames(3);
    EXPECT_NEAR(x(), 3.f, 1e-4f);
    EXPECT_EQ(head.GetTransform().LocalScale().x, 2.f);
    host.RunFrames(5);  // 0.133: in the interval
    EXPECT_EQ(x(), 6.f);
    EXPECT_TRUE(events.empty());
    host.RunFrame();  // 0.15
    EXPECT_EQ(events, (std::vector<std::string>{"callback"}));
    EXPECT_NEAR(x(), 6.f, 1e-4f);
    // The second move is half done: 6 + (12 - 6) * 0.5 = 9. It has to take its start value when
    // its turn comes; read at creation, that value would be 0 and not 6. The inserted tween is
    // only just starting.
    host.RunFrames(3);  // 0.2
    EXPECT_NEAR(x(), 9.f, 1e-4f);
    EXPECT_NEAR(tail.GetTransform().LocalPosition().y, 0.f, 1e-4f);
    host.RunFrames(3);  // 0.25
    EXPECT_EQ(x(), 12.f);
    EXPECT_EQ(tail.GetTransform().LocalPosition().y, 3.f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SequenceTest, EmptySequenceIsActiveUntilItsFirstPassThenCompletes) {
    int completions = 0;
    // Completion waits for a pass even at zero length; ending inside NewSequence would leave no
    // chance to attach OnComplete.
    Sequence& s = Tweens::NewSequence();
    s.OnComplete([&] { ++completions; });
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(s.Duration(), 0.f);
    host.RunFrame();
    EXPECT_EQ(completions, 1);
    host.RunFrames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, KillingTheSequenceStopsItsTweensWithoutCallbacks) {
    Sequence& s = BodyStep();
    // After two frames not even the shortest tween has ended, so any recorded event would come
    // from the kill.
    host.RunFrames(2);
    s.Kill();
    host.RunFrames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(head.GetTransform().Position().x, 2.f / 2.4f, 1e-4f);  // 2 of 2.4 frames
    // The count includes tweens held by a sequence, so zero means that the joined ones ended too.
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillByTargetReachesTweensInsideSequences) {
    Sequence& s = BodyStep();
    host.RunFrames(2);
    // One tween has the head as its target. The sequence goes on without it and still completes.
    EXPECT_EQ(Tweens::Kill(head), 1);
    EXPECT_TRUE(s.IsActive());
    const float stoppedAt = head.GetTransform().Position().x;
    host.RunFrames(10);
    EXPECT_EQ(head.GetTransform().Position().x, stoppedAt);
    EXPECT_EQ(events, (std::vector<std::string>{"tail", "body", "sequence"}));  // no "head"
}

TEST_F(SequenceTest, DestroyedTargetInsideASequenceStopsOnlyItsTween) {
    BodyStep();
    host.RunFrame();
    // The body has the longest tween, so this also shows that a lost item does not keep the
    // sequence from completing.
    SceneObject::Destroy(&body);
    host.RunFrames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"head", "tail", "sequence"}));
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartValues) {
    int steps = 0, completions = 0;
    Sequence& s = Tweens::NewSequence();
    s.Append(Tweens::Move(head, {3, 0, 0}, 0.05f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("a"); }))
        .Append(Tweens::Move(head, {3, 3, 0}, 0.05f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    // Five frames are 0.083 s, two thirds through the second move: y = 3 * 2/3 = 2.
    host.RunFrames(5);
    EXPECT_NEAR(head.GetTransform().Position().y, 2.f, 1e-4f);
    host.RunFrame();  // 0.1 s is the end of the first cycle and the start of the second
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    EXPECT_NEAR(head.GetTransform().Position().x, 0.f, 1e-4f);
    host.RunFrame();
    EXPECT_NEAR(head.GetTransform().Position().x, 1.f, 1e-4f);
    EXPECT_NEAR(head.GetTransform().Position().y, 0.f, 1e-4f);
    // Twelve frames in all make two cycles of 0.1 s. The last cycle counts as a step as well, and
    // the inner callback fires once per cycle.
    host.RunFrames(5);
    EXPECT_EQ(head.GetTransform().Position(), Vec3(3, 3, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, YoyoLoopsRunTheTimelineBackwards) {
    Sequence& s = Tweens::NewSequence();
    s.Append(Tweens::Move(head, {3, 0, 0}, 0.05f).SetEase(Ease::Linear))
        .Append(Tweens::Move(head, {3, 3, 0}, 0.05f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    host.RunFrames(6);
    EXPECT_EQ(head.GetTransform().Position(), Vec3(3, 3, 0));
    // At 0.133 s the timeline has run back to 0.067, a third into the second move, so y = 1. Two
    // frames later it is at 0.033, inside the first move, and x = 3 * 2/3 = 2.
    host.RunFrames(2);
    EXPECT_NEAR(head.GetTransform().Position().y, 1.f, 1e-4f);
    EXPECT_EQ(head.GetTransform().Position().x, 3.f);
    host.RunFrames(2);
    EXPECT_NEAR(head.GetTransform().Position().x, 2.f, 1e-4f);
    EXPECT_EQ(head.GetTransform().Position().y, 0.f);
    host.RunFrames(2);
    EXPECT_EQ(head.GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, UnscaledSequenceDrivesItsTweensWhileTimeStandsStill) {
    Time::SetTimeScale(0);
    Sequence& s = BodyStep();
    // Set on the sequence alone; the joined tweens follow its clock without a setting of their
    // own.
    s.SetUpdate(true);
    host.RunFrames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"head", "tail", "body", "sequence"}));
}

TEST_F(SequenceTest, CompleteRunsEveryItemToItsEndOnce) {
    Sequence& s = BodyStep();
    s.AppendCallback([this] { events.push_back("callback"); });
    host.RunFrames(2);
    s.Complete();
    // By time the head would come first. A forced completion goes through the items as they were
    // added instead, and the sequence reports last.
    EXPECT_EQ(events, (std::vector<std::string>{"tail", "body", "head", "callback", "sequence"}));  // item order
    for (SceneObject* o : {&head, &body, &tail}) EXPECT_EQ(o->GetTransform().Position().x, 1.f);
    host.RunFrames(10);
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(SequenceTest, SequenceWithATargetDiesWithIt) {
    SceneObject& level = SceneObject::Create("level");
    Sequence& s = BodyStep();
    // No tween inside moves the level, so their end can come only through the sequence that owns
    // them.
    s.SetTarget(level);
    host.RunFrame();
    SceneObject::Destroy(&level);
    host.RunFrames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

}  // namespace
