/*
 * Checks animation curves and the clip player by comparing sampled values with ones worked out by
 * hand. The curve tests call Evaluate directly. Most of the others add clips to a player, start
 * it, run frames through a headless host and then read the transform, the group alpha or the
 * player's own state for that clip. The expected numbers rest on a frame of 1/60 s, so 15 frames
 * are 0.25 s. Where a clip must have ended, the tests run a frame more than its length so that
 * float rounding cannot decide the result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Between (1, 10) and (3, 0) the line falls by 5 a second, so time 2 gives 5 and time 2.5 gives
// 2.5. Times -1 and 9 lie outside the keys and take the value of the nearest one, not an
// extrapolated line.
TEST(AnimationCurveTest, LinearCurvesRunStraightBetweenKeysAndHoldOutside) {
    const AnimationCurve c({{0, 0}, {1, 10}, {3, 0}}, CurveInterpolation::Linear);
    struct Case {
        float time, value;
    };
    for (const Case& k : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 2.5f}, Case{1, 10}, Case{2, 5}, Case{2.5f, 2.5f},
                          Case{3, 0}, Case{9, 0}})
        EXPECT_NEAR(c.Evaluate(k.time), k.value, 1e-5) << "t = " << k.time;
    // A curve with no keys has nothing to hold, and gives 0.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(AnimationCurveTest, SmoothCurvesFollowTheHermiteSplineOfTheTangents) {
    // Flat ends: the smoothstep 3s^2 - 2s^3.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 1);
    // The keys are 2 s apart, so s = 0.5 / 2 = 0.25 and 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.15625f, 1e-5);
    EXPECT_NEAR(ease.Evaluate(1), 0.5f, 1e-5);
    EXPECT_NEAR(ease.Evaluate(1.5f), 0.84375f, 1e-5);
    // A bump between two zero keys, made only by the tangents (slope 2 out, -2 in, over 1 s):
    // h10 * 2 + h11 * -2 = 2 (s^3 - 2s^2 + s) - 2 (s^3 - s^2) = 2s (1 - s).
    AnimationCurve bump;
    // A key is written as time, value, tangent in, tangent out. The slopes that matter here are
    // the 2 leaving time 0 and the -2 arriving at time 1.
    bump.AddKey({1, 0, -2, 0});
    bump.AddKey({0, 0, 0, 2});  // added out of order
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_NEAR(bump.Evaluate(0.25f), 0.375f, 1e-5);
    // Linear mode ignores the tangents, so the same two zero keys now give a flat line.
    bump.interpolation = CurveInterpolation::Linear;
    EXPECT_NEAR(bump.Evaluate(0.5f), 0, 1e-5);
}

// Fixture with one object that has a rect transform, a canvas group and a clip player. The
// animation system is added before the object is created, because members are initialised in the
// order they are declared, so anim must stay above target.
class ClipPlayerTest : public testing_support::EngineTest {
protected:
    ClipPlayerTest() : anim(engine.AddSubsystem<AnimSystem>()), target(SceneObject::Create("Popup")) {
        RectTransform::Ensure(target);
        target.AddComponent<CanvasGroup>();
        player = &target.AddComponent<ClipPlayer>();
    }

    /// Scale 0 -> 1 in a straight line over `length`, and the group alpha 0 -> 1 over half of it.
    static std::shared_ptr<AnimationClip> ScaleShow(float length, WrapMode wrap) {
        auto clip = std::make_shared<AnimationClip>("ScaleShow", length, wrap);
        clip->SetCurve("", ClipProperty::LocalScaleX, AnimationCurve::Linear(0, 0, length, 1));
        clip->SetCurve("", ClipProperty::LocalScaleY, AnimationCurve::Linear(0, 0, length, 1));
        // Half the length makes alpha run twice as fast as the scale, so a mix-up between the
        // curves would show. After its last key it holds at 1.
        clip->SetCurve("", ClipProperty::GroupAlpha, AnimationCurve::Linear(0, 0, length / 2, 1));
        return clip;
    }
    float ScaleX() const { return target.GetTransform().LocalScale().x; }
    float GroupAlpha() const { return target.GetComponent<CanvasGroup>()->alpha; }

    AnimSystem& anim;
    SceneObject& target;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, APlayingClipIsSampledBetweenItsKeysEachFrame) {
    player->AddClip(ScaleShow(1, WrapMode::Once), "ScaleShow");
    ASSERT_TRUE(player->Play("ScaleShow"));
    host.RunFrames(15);  // 0.25 s
    EXPECT_NEAR(ScaleX(), 0.25f, 1e-4);
    // Alpha has gone 0.25 s into a ramp of 0.5 s, hence 0.5.
    EXPECT_NEAR(GroupAlpha(), 0.5f, 1e-4);
    const AnimationState& state = *(*player)["ScaleShow"];
    EXPECT_NEAR(state.time, 0.25f, 1e-4);
    EXPECT_NEAR(state.NormalizedTime(), 0.25f, 1e-4);
    EXPECT_TRUE(player->IsPlaying("ScaleShow"));
}

TEST_F(ClipPlayerTest, AOnceClipStopsOnItsLastPose) {
    player->AddClip(ScaleShow(0.5f, WrapMode::Once), "ScaleShow");
    player->Play("ScaleShow");
    // 29 frames are about 0.483 s, just short of the 0.5 s length. The next two pass the end even
    // if the thirtieth falls short by rounding.
    host.RunFrames(29);
    EXPECT_TRUE(player->IsPlaying("ScaleShow"));
    host.RunFrames(2);
    EXPECT_FALSE(player->IsPlaying("ScaleShow"));
    EXPECT_FALSE(player->IsPlaying());
    // The last sample is taken at the clip's end and not beyond it, and the time stays there
    // instead of going back to 0.
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_FLOAT_EQ(player->GetState("ScaleShow")->time, 0.5f);
    // Stopped, it leaves the pose alone.
    target.GetTransform().SetLocalScale({3, 3, 1});
    host.RunFrames(5);
    EXPECT_FLOAT_EQ(ScaleX(), 3);
}

TEST_F(ClipPlayerTest, ALoopingClipWrapsAround) {
    player->AddClip(ScaleShow(0.5f, WrapMode::Loop), "Pulse");
    player->Play("Pulse");
    host.RunFrames(36);  // 0.6 s: 0.1 s into the second round
    const AnimationState& state = *player->GetState("Pulse");
    EXPECT_TRUE(state.enabled);
    EXPECT_NEAR(state.time, 0.1f, 1e-4);
    // 0.1 s into a 0.5 s ramp is a scale of 0.2.
    EXPECT_NEAR(ScaleX(), 0.2f, 1e-3);
    // Ten more seconds are twenty rounds. The time must keep wrapping below the length and the
    // clip must not stop by itself.
    host.RunFrames(600);
    EXPECT_TRUE(player->IsPlaying("Pulse"));
    EXPECT_LT(state.time, 0.5f);
}

TEST_F(ClipPlayerTest, UnscaledPlayersRunWhileTheTimeScaleIsZero) {
    auto& other = SceneObject::Create("Scaled");
    auto& scaled = other.AddComponent<ClipPlayer>();
    scaled.AddClip(ScaleShow(1, WrapMode::Once), "ScaleShow");
    scaled.Play("ScaleShow");
    player->useUnscaledTime = true;
    player->AddClip(ScaleShow(1, WrapMode::Once), "ScaleShow");
    player->Play("ScaleShow");
    // Both players are already playing when the scale drops to 0, and they differ only in
    // useUnscaledTime.
    Time::SetTimeScale(0);
    host.RunFrames(30);
    EXPECT_NEAR(player->GetState("ScaleShow")->time, 0.5f, 1e-4);
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(scaled.GetState("ScaleShow")->time, 0);
    // The scaled player is held at time 0 but still counts as playing.
    EXPECT_TRUE(scaled.IsPlaying("ScaleShow"));
    // 61 frames in all, one more than the 1 s clip needs.
    host.RunFrames(31);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, StatesAreDrivenBySpeedOrByHandAndSampledOnRequest) {
    player->AddClip(ScaleShow(1, WrapMode::Once), "ScaleShow");
    AnimationState& state = *player->GetState("ScaleShow");
    // The first pose held: play, rewind, sample, stop.
    target.GetTransform().SetLocalScale({1, 1, 1});
    // Sample only takes in enabled states, so the state has to be playing when the first pose is
    // written.
    player->Play("ScaleShow");
    state.time = 0;
    player->Sample();
    // Stop leaves the sampled pose in place. The scale stays 0 and does not return to the 1 set
    // before.
    player->Stop();
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    host.RunFrames(10);
    EXPECT_FLOAT_EQ(ScaleX(), 0);

    // Double speed; then time set by hand with speed 0.
    player->Play("ScaleShow");
    // 6 frames are 0.1 s, which double speed turns into 0.2 s of the clip.
    state.speed = 2;
    host.RunFrames(6);
    EXPECT_NEAR(ScaleX(), 0.2f, 1e-4);
    // At speed 0 the state stays enabled and is still sampled on the next frame, so a time set by
    // hand reaches the object.
    state.speed = 0;
    state.SetNormalizedTime(0.75f);
    host.RunFrame();
    EXPECT_NEAR(ScaleX(), 0.75f, 1e-4);
}

TEST_F(ClipPlayerTest, PlayStopsTheOtherStatesAndWeightsBlend) {
    auto hide = std::make_shared<AnimationClip>("ScaleHide", 1);
    hide->SetCurve("", ClipProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 1, 0));
    player->AddClip(ScaleShow(1, WrapMode::Once), "ScaleShow");
    player->AddClip(hide, "ScaleHide");
    player->Play("ScaleShow");
    // Gives ScaleShow a time above 0, so the check below proves that starting another clip also
    // rewinds it.
    host.RunFrames(3);
    player->Play("ScaleHide");
    EXPECT_FALSE(player->IsPlaying("ScaleShow"));
    EXPECT_EQ(player->GetState("ScaleShow")->time, 0);

    // Both at half weight at 0.25 s: (0.25 + 0.75) / 2 for the scale both animate.
    AnimationState& show = *player->GetState("ScaleShow");
    AnimationState& hiding = *player->GetState("ScaleHide");
    // Enabled by hand, since Play would stop the other state.
    show.enabled = hiding.enabled = true;
    show.speed = hiding.speed = 0;
    show.time = hiding.time = 0.25f;
    show.weight = hiding.weight = 0.5f;
    player->Sample();
    // The weights add up to 1, so nothing of the scale left by the earlier frames remains in the
    // result.
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-5);
    // One state at weight 0.5 mixes with the current value: 0.5 * 4 + 0.5 * 0.25.
    hiding.enabled = false;
    target.GetTransform().SetLocalScale({4, 4, 1});
    player->Sample();
    EXPECT_NEAR(ScaleX(), 2.125f, 1e-5);
}

TEST_F(ClipPlayerTest, CurvesReachChildrenAnchoredPositionsRotationGraphicsAndActivity) {
    auto& child = SceneObject::Create("Panel", &target);
    auto& grandchild = SceneObject::Create("Title", &child);
    auto& title = RectTransform::Ensure(grandchild);
    auto& image = grandchild.AddComponent<Image>();
    // The length is given as 0 and grows to the last key time of the curves added, which is 1.
    auto clip = std::make_shared<AnimationClip>("Slide", 0);
    clip->SetCurve("Panel/Title", ClipProperty::AnchoredPositionX, AnimationCurve::Linear(0, -720, 1, 0));
    clip->SetCurve("Panel/Title", ClipProperty::AnchoredPositionY, AnimationCurve::Linear(0, 100, 1, 100));
    clip->SetCurve("Panel/Title", ClipProperty::GraphicAlpha, AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Panel", ClipProperty::LocalRotationZ, AnimationCurve::Linear(0, 0, 1, 90));
    // At 0.25 s this curve is at 0.5, which is not enough to activate the panel. From 0.5 s on it
    // holds 1.
    clip->SetCurve("Panel", ClipProperty::Active, AnimationCurve({{0, 0}, {0.5f, 1}}, CurveInterpolation::Linear));
    // A path that leads to no object is skipped, and the other curves still apply.
    clip->SetCurve("Missing/Path", ClipProperty::LocalScaleX, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(clip->length, 1);

    // Sampled straight from the clip, with no player involved. A quarter of the way from -720 to 0
    // is -540, and a quarter of 90 degrees is 22.5. The title is written although its parent ends
    // up inactive.
    clip->SampleAnimation(target, 0.25f);
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_EQ(title.AnchoredPosition(), (Vec2{-540, 100}));
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    EXPECT_FLOAT_EQ(child.GetTransform().LocalRotationZ(), 22.5f);
    clip->SampleAnimation(target, 0.75f);
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(ClipPlayerTest, ClipsLoadAsResourcesAndTheDefaultOnePlaysOnEnable) {
    // A registered clip is found under "Animations/" followed by its name.
    AnimationClip::Register(ScaleShow(1, WrapMode::Once));
    auto loaded = Resources::Load<AnimationClip>("Animations/ScaleShow");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, "ScaleShow");
    EXPECT_EQ(Resources::Load<AnimationClip>("Animations/Nope"), nullptr);

    auto& o = SceneObject::Create("Auto");
    // Inactive while the player is added, so the clip is in place before the player is first
    // enabled.
    o.SetActive(false);
    auto& autoPlayer = o.AddComponent<ClipPlayer>();
    autoPlayer.clip = loaded;
    o.SetActive(true);
    // The default clip can be played and asked for under its own name without a call to AddClip.
    EXPECT_TRUE(autoPlayer.IsPlaying("ScaleShow"));
    host.RunFrames(30);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.5f, 1e-4);

    // Disabled players do not advance.
    autoPlayer.SetEnabled(false);
    host.RunFrames(10);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.5f, 1e-4);
    // With automatic play off, enabling the player only resumes it: 30 + 6 frames give 0.6, and
    // the disabled frames do not count.
    autoPlayer.playAutomatically = false;
    autoPlayer.SetEnabled(true);
    host.RunFrames(6);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.6f, 1e-4);

    EXPECT_FALSE(autoPlayer.Play("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ClipPlayer.Play: no clip \"Missing\" on Auto (scene object)"));
}

TEST_F(ClipPlayerTest, PlayersEnabledBeforeTheSystemExistsAreAdvanced) {
    Engine other;  // current while it lives
    HeadlessHost otherHost(other);
    auto& o = SceneObject::Create("Early");
    auto& early = o.AddComponent<ClipPlayer>();
    early.AddClip(ScaleShow(1, WrapMode::Once), "ScaleShow");
    early.Play("ScaleShow");
    // Added after the player was enabled and started, so the new system has to pick up players
    // that are already there.
    other.AddSubsystem<AnimSystem>();
    otherHost.RunFrames(30);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 0.5f, 1e-4);
}

}  // namespace
