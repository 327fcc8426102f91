/*
 * Steps single tweens frame by frame and checks the values they write, the callbacks they fire and
 * the moment they are freed. A test makes a tween through Tweens, runs whole frames on the
 * headless host, and compares the object or a captured variable with the value worked out for that
 * time. Timing comes first, then competing tweens, loops, accessors and the ways a tween can end
 * early. Finished tweens are freed at the end of a pass, so a Handle is used to ask about one
 * after that. Most frame counts rest on 60 Hz, where 0.1 s is six frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/tween/AlphaTarget.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using testing_support::TweenTest;

namespace {

/// Runs `onUpdate` in its every-frame hook.
class UpdateHook : public Component {
public:
    // Empty until a test sets it, hence the check in Update: calling an empty std::function
    // throws.
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// The smallest thing that can be faded: Tweens::Fade works on the AlphaTarget side, while the
// Component side lets it be attached to an object, killed by target and destroyed. The field is
// public so that tests can read the result directly.
class Group : public Component, public AlphaTarget {
public:
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1;
};

// Brings an angle into (-180, 180], so that turns differing by whole circles compare equal. 190
// becomes -170, and 348 becomes -12. fmod keeps the sign of its input, hence one correction for
// each side.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// --- timing -------------------------------------------------------------------------------------

TEST_F(TweenTest, CompletesInTheFirstPassThatReachesItsDuration) {
    struct Case {
        double frameTime;
        float duration;
        int passes;
    };
    // 0.04 s at 60 Hz: 0.033 after two passes, 0.05 after three. 0.1 s at 50 Hz: five float frames
    // of 0.02 sum to just under 0.1 and still end in the fifth pass.
    const Case cases[] = {{1.0 / 60, 0.04f, 3}, {1.0 / 60, 0.1f, 6}, {1.0 / 50, 0.1f, 5}, {1.0 / 60, 0.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << 1 / c.frameTime << " Hz");
        // A second host on the same engine, so each case can have its own frame time.
        HeadlessHost stepper(engine, c.frameTime);
        // The case before left the object at (1, 2, 0), from where this move would have nothing to
        // do.
        object.GetTransform().SetPosition({0, 0, 0});
        int completions = 0;
        Tween& t = Tweens::Move(object, {1, 2, 0}, c.duration).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Handle<Tween> handle(&t);
        // Every pass before the last must leave the tween unfinished. With a duration of 0 one
        // pass is expected, so this loop does not run and the first frame completes the tween.
        for (int pass = 1; pass < c.passes; ++pass) {
            stepper.RunFrame();
            EXPECT_EQ(completions, 0) << "pass " << pass;
            EXPECT_LT(X(), 1.f);
        }
        stepper.RunFrame();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(X(), 1.f);  // exactly the end value
        EXPECT_EQ(Position().y, 2.f);
        EXPECT_FALSE(handle);  // freed at the end of the pass
        stepper.RunFrames(3);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndProgressFollowsTheFrames) {
    Tween& t = Tweens::Move(object, {10, 0, 0}, 0.1f);
    EXPECT_EQ(t.GetEase(), Ease::OutQuad);
    // Half the time under OutQuad is 1 - 0.5^2 = 0.75 of the way, so 7.5 of 10.
    host.RunFrames(3);  // half way
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.05f, 1e-6f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    int starts = 0;
    Tweens::Move(object, {10, 0, 0}, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f).OnStart([&] { ++starts; });
    host.RunFrame();
    object.GetTransform().SetPosition({4, 0, 0});  // moved by something else during the delay
    // Five frames have now run, 0.083 s of the 0.1 s delay. The position set by hand must survive,
    // so a waiting tween may not write.
    host.RunFrames(4);
    EXPECT_EQ(X(), 4.f);
    EXPECT_EQ(starts, 0);
    host.RunFrame();  // 0.1 s: the delay is over, the tween starts from 4
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(X(), 4.f, 1e-4f);
    // Half of the duration after the delay: 4 + (10 - 4) * 0.5 = 7. A start value read at creation
    // would give 5.
    host.RunFrames(3);
    EXPECT_NEAR(X(), 7.f, 1e-4f);
    host.RunFrames(3);
    EXPECT_EQ(X(), 10.f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, MadeBeforeThePassAdvancesThisFrameMadeInACallbackWaitsAPass) {
    auto& hook = object.AddComponent<UpdateHook>();
    SceneObject& other = SceneObject::Create("other");
    bool made = false;
    hook.onUpdate = [&] {
        // Update runs every frame; exchange returns the old value, so the tween is made in the
        // first frame alone.
        if (std::exchange(made, true)) return;
        Tweens::Move(object, {6, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
            Tweens::MoveLocal(other, {0, 6, 0}, 0.1f).SetEase(Ease::Linear);
        });
    };
    host.RunFrame();
    EXPECT_NEAR(X(), 1.f, 1e-4f);  // made in Update, advanced by this frame's 1/60 s
    host.RunFrames(5);
    EXPECT_EQ(X(), 6.f);
    EXPECT_EQ(other.GetTransform().LocalPosition().y, 0.f);  // made in the pass: not advanced yet
    // The follow-up tween gets its first 1/60 s here: 6 / 6 = 1.
    host.RunFrame();
    EXPECT_NEAR(other.GetTransform().LocalPosition().y, 1.f, 1e-4f);
}

TEST_F(TweenTest, ScaledTweenStandsStillAtTimeScaleZeroRealTimeTweenRuns) {
    SceneObject& panel = SceneObject::Create("panel");
    auto& group = panel.AddComponent<Group>();
    Time::SetTimeScale(0);
    int scaledUpdates = 0;
    // Both tweens last 0.5 s and differ in their clock: this one follows the scaled time, the fade
    // the real time.
    Tween& scaled = Tweens::Move(object, {5, 0, 0}, 0.5f).OnUpdate([&] { ++scaledUpdates; });
    Tween& real = Tweens::Fade(group, 0, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Handle<Tween> realHandle(&real);
    // 15 frames are 0.25 s of real time, half of the fade.
    host.RunFrames(15);
    EXPECT_EQ(X(), 0.f);
    EXPECT_LE(scaledUpdates, 1);  // the first pass starts it; a standing clock writes nothing after
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    host.RunFrames(15);
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_FALSE(realHandle);
    Time::SetTimeScale(1);
    // No scaled time has passed so far, so the move still needs its full 0.5 s, which is 30
    // frames.
    host.RunFrames(30);
    EXPECT_EQ(X(), 5.f);
}

TEST_F(TweenTest, PauseStopsTheClockPlayResumesIt) {
    Tween& t = Tweens::Move(object, {6, 0, 0}, 0.1f).SetEase(Ease::Linear);
    host.RunFrames(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // These ten frames are longer than the whole tween. x stays at 6 * 2/6 = 2, and the four
    // frames after Play finish the rest, so the paused time is not caught up.
    host.RunFrames(10);
    EXPECT_NEAR(X(), 2.f, 1e-4f);
    t.Play();
    host.RunFrames(4);
    EXPECT_EQ(X(), 6.f);
}

// --- several tweens on one value ------------------------------------------------------------------

TEST_F(TweenTest, OfTwoTweensOnOneObjectTheLaterMadeWritesLast) {
    Tweens::Move(object, {10, 0, 0}, 0.1f).SetEase(Ease::Linear);
    Tweens::Move(object, {0, 10, 0}, 0.1f).SetEase(Ease::Linear);
    host.RunFrame();
    EXPECT_NEAR(Position().y, 10.f / 6, 1e-4f);
    host.RunFrames(5);
    // Both tweens write the whole position, so the x = 10 of the first one does not remain: the
    // second one's end value replaces it in the same pass.
    EXPECT_EQ(Position(), Vec3(0, 10, 0));
}

// --- loops --------------------------------------------------------------------------------------

TEST_F(TweenTest, YoyoGoesThereAndBackForTheCountGiven) {
    int steps = 0, completions = 0;
    Tweens::Scale(object, {2, 2, 2}, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    auto scale = [&] { return object.GetTransform().LocalScale().x; };
    // Each leg takes 0.1 s, six frames. An odd count of legs ends at the far value: 1 to 2, back
    // to 1, and to 2 again.
    host.RunFrames(3);
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);
    host.RunFrames(3);
    EXPECT_NEAR(scale(), 2.f, 1e-4f);
    EXPECT_EQ(steps, 1);
    host.RunFrames(3);
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);  // on the way back
    host.RunFrames(3);
    EXPECT_NEAR(scale(), 1.f, 1e-4f);
    EXPECT_EQ(steps, 2);
    host.RunFrames(6);
    EXPECT_EQ(scale(), 2.f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    host.RunFrames(6);
    EXPECT_EQ(scale(), 2.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessYoyoPulsesAfterItsDelay) {
    int steps = 0;
    Tween& pulse = Tweens::Scale(object, {1.2f, 1.2f, 1}, 0.5f)
                       .SetEase(Ease::InOutSine)
                       .SetLoops(-1, LoopType::Yoyo)
                       .SetDelay(0.25f)
                       .OnStepComplete([&] { ++steps; });
    auto scale = [&] { return object.GetTransform().LocalScale().x; };
    // The delay takes exactly these 15 frames. It applies once and not before each cycle, or the
    // checks in the loop below would drift out of step.
    host.RunFrames(15);
    EXPECT_EQ(scale(), 1.f);
    for (int cycle = 1; cycle <= 20; ++cycle) {
        host.RunFrames(15);
        EXPECT_NEAR(scale(), 1.1f, 1e-4f) << cycle;  // InOutSine is half way at half time
        host.RunFrames(15);
        // Odd cycles end at 1.2 and even ones at 1. The tolerance is still 1e-5 after 600 frames,
        // so time lost or gained at each turn would show up.
        EXPECT_NEAR(scale(), cycle % 2 ? 1.2f : 1.f, 1e-5f) << cycle;
        EXPECT_EQ(steps, cycle);
    }
    EXPECT_TRUE(pulse.IsActive());
}

TEST_F(TweenTest, EndlessRestartSpinBeyond360TurnsAtConstantSpeed) {
    SceneObject& portal = SceneObject::Create("portal");
    // A full circle has the same start and end orientation. FastBeyond360 keeps the whole 360
    // degrees of travel, while Fast reduces the same target to the shortest way.
    Tweens::RotateZ(portal, -360, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    Tweens::RotateZ(object, -360, 0.5f, RotateMode::Fast).SetEase(Ease::Linear).SetLoops(-1);
    float last = 0;
    for (int frame = 1; frame <= 100; ++frame) {  // more than three turns
        host.RunFrame();
        const float angle = portal.GetTransform().RotationZ();
        // Wrapping hides the jump where a loop restarts: from -348 to 0 the difference is 348,
        // which wraps to the same -12 as in any other frame.
        EXPECT_NEAR(WrapDegrees(angle - last), -12.f, 1e-3f) << "frame " << frame;  // 360° per 30 frames
        EXPECT_LE(angle, 0.f);
        EXPECT_GE(angle, -360.f);  // restarts from the start angle
        last = angle;
    }
    EXPECT_EQ(object.GetTransform().RotationZ(), 0.f);  // the shortest way to -360 is no turn at all
}

TEST_F(TweenTest, FastRotationTakesTheShortWay) {
    object.GetTransform().SetRotationZ(170);
    // The way through 180 is 20 degrees and the way back through 0 is 340, so half time must show
    // 180. The end may be held as 190, hence the wrap in the last check.
    Tweens::RotateZ(object, -170, 0.1f).SetEase(Ease::Linear);
    host.RunFrames(3);
    EXPECT_NEAR(object.GetTransform().RotationZ(), 180.f, 1e-3f);
    host.RunFrames(3);
    EXPECT_NEAR(WrapDegrees(object.GetTransform().RotationZ()), -170.f, 1e-3f);
}

TEST_F(TweenTest, IncrementalLoopsContinueFromTheLastEnd) {
    std::vector<float> ends;
    float value = 0;
    // Each loop adds the same change of 2 to where the one before ended: 0 to 2, 2 to 4, 4 to 6. A
    // restart would record 2 three times.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 2.f, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental)
        .OnStepComplete([&] { ends.push_back(value); });
    host.RunFrames(18);
    EXPECT_EQ(ends, (std::vector<float>{2, 4, 6}));
}

// --- values handed to callbacks and accessors --------------------------------------------------------

TEST_F(TweenTest, VirtualFloatHandsEveryPassItsValueAndChainsABob) {
    std::vector<float> values;
    bool done = false;
    Tweens::Virtual(0, 0.2f, 0.1f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        // Made inside a pass, so it gets its first value in the next one. The two tweens thus
        // never report in the same pass, and six values each make 12.
        Tweens::Virtual(0.2f, 0, 0.1f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
            done = true;
        });
    });
    // One frame more than the two tweens need, which shows that no value follows the last.
    host.RunFrames(13);
    ASSERT_EQ(values.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(values[i], 0.2f * (i + 1) / 6, 1e-5f);
        // The way back: entry 6 is 0.2 - 0.2/6 = 0.167 and entry 11 is 0.
        EXPECT_NEAR(values[6 + i], 0.2f - 0.2f * (i + 1) / 6, 1e-5f);
    }
    EXPECT_EQ(values[5], 0.2f);
    EXPECT_EQ(values[11], 0.f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, AccessorTweensReadAtTheStartAndWriteThroughTheSetter) {
    Vec3 colour{1, 0, 0};
    float volume = 0.25f;
    Tweens::To([&] { return colour; }, [&](Vec3 c) { colour = c; }, Vec3{0, 0, 1}, 0.1f).SetEase(Ease::Linear);
    Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 1.f, 0.1f).SetEase(Ease::Linear).SetDelay(0.05f);
    volume = 0.5f;  // read when the tween starts, not when it is made
    // The colour is half way, and the delay of 0.05 s is just over, so the volume still has its
    // start value of 0.5.
    host.RunFrames(3);
    EXPECT_EQ(colour, Vec3(0.5f, 0, 0.5f));
    EXPECT_NEAR(volume, 0.5f, 1e-5f);
    // Half of the volume tween: 0.5 + (1 - 0.5) * 0.5 = 0.75. A start value of 0.25, read at
    // creation, would give 0.625.
    host.RunFrames(3);
    EXPECT_NEAR(volume, 0.75f, 1e-5f);
    host.RunFrames(3);
    EXPECT_EQ(volume, 1.f);
    EXPECT_EQ(colour, Vec3(0, 0, 1));
}

// --- kill, complete and lost targets ---------------------------------------------------------------

TEST_F(TweenTest, KilledTweenStaysWhereItIsAndCallsNothing) {
    int completions = 0, updates = 0;
    Tween& t = Tweens::Move(object, {6, 0, 0}, 0.1f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
    });
    Handle<Tween> handle(&t);
    host.RunFrames(3);
    t.Kill();
    // The reference can still be read here because no pass has run since Kill. After the frames
    // below only the handle may be asked.
    EXPECT_FALSE(t.IsActive());
    host.RunFrames(10);
    EXPECT_NEAR(X(), 3.f, 1e-4f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(handle);
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
    int completions = 0;
    SceneObject& other = SceneObject::Create("other");
    Tween& a = Tweens::Move(object, {6, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    Tween& b = Tweens::Move(other, {0, 6, 0}, 1.f).SetDelay(5).OnComplete([&] { ++completions; });
    host.RunFrame();
    // Unlike a plain Kill, this writes the end value and fires OnComplete. Both calls act at once,
    // without waiting for a pass, and the later frames must not fire the callbacks again.
    a.Kill(true);
    b.Complete();  // still in its delay: starts and ends at once
    EXPECT_EQ(X(), 6.f);
    EXPECT_EQ(other.GetTransform().Position().y, 6.f);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    host.RunFrames(3);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    SceneObject& other = SceneObject::Create("other");
    auto& group = object.AddComponent<Group>();
    int completions = 0;
    Tweens::Move(object, {6, 0, 0}, 0.1f).OnComplete([&] { ++completions; });
    Tweens::Scale(object, {2, 2, 2}, 0.1f).OnComplete([&] { ++completions; });
    Tween& fade = Tweens::Fade(group, 0, 0.1f);  // target: the component
    Tween& bob = Tweens::Virtual(0, 1, 0.1f, [](float) {}).SetTarget(object);  // target set by hand
    Tween& elsewhere = Tweens::Move(other, {6, 0, 0}, 0.1f);
    host.RunFrames(2);
    const Vec3 pos = Position();
    // The move, the scale and the virtual tween given this target by hand. The fade belongs to the
    // component and not to the object carrying it, so it needs a Kill of its own.
    EXPECT_EQ(Tweens::Kill(object), 3);
    EXPECT_TRUE(fade.IsActive());
    EXPECT_FALSE(bob.IsActive());
    EXPECT_EQ(Tweens::Kill(group), 1);
    EXPECT_TRUE(elsewhere.IsActive());
    // Long enough for the tween on the other object to finish, which is why the count below is
    // zero.
    host.RunFrames(10);
    EXPECT_EQ(Position(), pos);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other.GetTransform().Position().x, 6.f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    SceneObject& doomed = SceneObject::Create("doomed");
    auto& group = object.AddComponent<Group>();
    int calls = 0;
    // Updates add 1 and completions 100, so one counter records either kind of call.
    Tween& move = Tweens::Move(doomed, {6, 0, 0}, 0.5f).OnUpdate([&] { ++calls; }).OnComplete([&] { calls += 100; });
    Tween& fade = Tweens::Fade(group, 0, 0.5f).OnComplete([&] { calls += 100; });
    Tween& bob = Tweens::Virtual(0, 1, 0.5f, [&](float) { ++calls; }).SetTarget(doomed);
    Tween& survivor = Tweens::Move(object, {6, 0, 0}, 0.5f);
    // Taken while the tweens exist, because the bare references are no longer valid once the
    // tweens are freed.
    Handle<Tween> handles[] = {Handle<Tween>(&move), Handle<Tween>(&fade), Handle<Tween>(&bob)};
    host.RunFrames(2);
    SceneObject::Destroy(&doomed);
    SceneObject::Destroy(&group);
    host.RunFrame();  // both are freed at the end of this frame
    // Read after the frame in which the targets go away, since the tweens may still be called
    // during that frame. From here on the counter must not change.
    const int callsBefore = calls;
    host.RunFrame();
    for (auto& h : handles) EXPECT_FALSE(h);
    // The object lost its component and not its own life, so its move goes on.
    EXPECT_TRUE(survivor.IsActive());
    host.RunFrames(40);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(X(), 6.f);  // the tween on the surviving object ran to its end
}

TEST_F(TweenTest, KillAllEndsEverything) {
    Tweens::Move(object, {6, 0, 0}, 1.f);
    Tweens::Virtual(0, 1, 1.f, [](float) {});
    Tweens::NewSequence().Append(Tweens::Scale(object, {2, 2, 2}, 1.f));
    EXPECT_EQ(manager.ActiveCount(), 4u);
    // The move, the virtual tween, the sequence and the scale inside it each count as one. No
    // frame has run yet, so the object must still be at its start afterwards.
    EXPECT_EQ(Tweens::KillAll(), 4);
    EXPECT_EQ(manager.ActiveCount(), 0u);
    host.RunFrame();
    EXPECT_EQ(X(), 0.f);
}

}  // namespace
