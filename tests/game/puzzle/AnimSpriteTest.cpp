/*
 * Drives a sprite animation through simulated game frames and checks the picture shown, the index
 * and the play flag. Each test starts with a new object that carries a renderer and an animation;
 * InitData hands over a list of pictures and a total duration, and the host's frames then move the
 * clock. The pictures have nothing but a name, which Shown reads back from the renderer, so
 * expectations are plain strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/puzzle/AnimSprite.h"
#include "tests/support/EngineFixture.h"

using engine::SceneObject;
using engine::Sprite;

namespace {

// Names run from "f0" to "f" plus count - 1, so a name tells the position in the list.
std::vector<std::shared_ptr<const Sprite>> Frames(int count) {
    std::vector<std::shared_ptr<const Sprite>> frames;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = "f" + std::to_string(i);
        frames.push_back(s);
    }
    return frames;
}

class AnimSpriteTest : public testing_support::EngineTest {
protected:
    AnimSpriteTest() {
        SceneObject& o = SceneObject::Create("head");
        renderer = &o.AddComponent<engine::SpriteRenderer>();
        anim = &o.AddComponent<game::AnimSprite>();
    }
    std::string Shown() const { return renderer->sprite ? renderer->sprite->name : "none"; }

    engine::SpriteRenderer* renderer = nullptr;
    game::AnimSprite* anim = nullptr;
};

TEST_F(AnimSpriteTest, FramesAdvanceOnePerGameFrameAtEvenShares) {
    // Three frames over 0.21 s: frame k is due once more than 0.07 × k has passed.
    anim->InitData(Frames(3), 0.21f);
    EXPECT_EQ(Shown(), "f0");
    EXPECT_TRUE(anim->isPlay);
    struct Step {
        // Counted from InitData and not from the previous step; the loop runs only the difference.
        int frame;  // game frames of 1/60 s since InitData
        const char* shown;
        int index;
        bool playing;
    };
    // The index is one ahead of the picture: the first game frame shows f0 again and moves it to
    // 1. Four frames are 0.067 s, still under 0.07, and five are 0.083 s, so f1 appears. The end
    // comes at 13 frames, 0.217 s, past the 0.21 s duration.
    const Step steps[] = {{1, "f0", 1, true}, {4, "f0", 1, true},  {5, "f1", 2, true},   {8, "f1", 2, true},
                          {9, "f2", 3, true}, {12, "f2", 3, true}, {13, "f2", 3, false}, {20, "f2", 3, false}};
    int ran = 0;
    for (const Step& s : steps) {
        host.RunFrames(s.frame - ran);
        ran = s.frame;
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(anim->index, s.index);
        EXPECT_EQ(anim->isPlay, s.playing);
    }
}

// At most one picture is taken per game frame, and the time limit wins over pictures still due.
// With a share of 0.0625 s and frames of 0.1 s, f2 and f3 are never reached.
TEST_F(AnimSpriteTest, AtLowFrameRatesTheAnimationEndsBeforeItsLastFrame) {
    engine::HeadlessHost slow(engine, 0.1);
    anim->InitData(Frames(4), 0.25f);
    slow.RunFrame();  // 0.1 s: frame 0 again
    slow.RunFrame();  // 0.2 s: frame 1
    slow.RunFrame();  // 0.3 s: time is up
    EXPECT_EQ(Shown(), "f1");
    EXPECT_FALSE(anim->isPlay);
}

TEST_F(AnimSpriteTest, PauseKeepsThePictureAndRestartBeginsAtFrameZero) {
    anim->InitData(Frames(4), 0.2f);
    host.RunFrames(5);
    EXPECT_EQ(Shown(), "f1");
    anim->Pause();
    EXPECT_FALSE(anim->isPlay);
    EXPECT_EQ(anim->countTime, 0.f);
    // 20 frames are 0.33 s, longer than the whole 0.2 s animation, so one that still ran would
    // have changed the picture.
    host.RunFrames(20);
    EXPECT_EQ(Shown(), "f1");

    anim->InitData(Frames(2), 0.2f);
    EXPECT_EQ(Shown(), "f0");
    EXPECT_EQ(anim->index, 0);
    EXPECT_TRUE(anim->isPlay);
}

TEST_F(AnimSpriteTest, AnEmptyListShowsNothingAndStillEnds) {
    // A picture set beforehand shows that an empty list leaves the renderer's sprite alone instead
    // of clearing it.
    renderer->sprite = Frames(1)[0];
    anim->InitData({}, 0.1f);
    host.RunFrames(10);
    EXPECT_EQ(Shown(), "f0");
    EXPECT_FALSE(anim->isPlay);
}

TEST_F(AnimSpriteTest, FramesRunOnScaledTime) {
    anim->InitData(Frames(2), 0.1f);
    engine::Time::SetTimeScale(0);
    host.RunFrames(30);
    EXPECT_TRUE(anim->isPlay);
    // Even picture 0 needs more than zero seconds to pass, so at time scale 0 the index does not
    // make its usual first move to 1.
    EXPECT_EQ(anim->index, 0);
    engine::Time::SetTimeScale(1);
    host.RunFrames(10);
    EXPECT_FALSE(anim->isPlay);
    EXPECT_EQ(Shown(), "f1");
}

}  // namespace
