/*
 * Checks the easing curves as pure functions of a time from 0 to 1. One table of curves drives the
 * test of the exact end points, and others compare known middle values and the symmetry between
 * the In, Out and InOut forms. The last test samples curves finely to find how far some overshoot
 * and to show that others stay in range. The tests share no state beyond the constant table, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// Linear plus ten families of three gives 31 entries. A curve added to the enum and to kEaseCount
// stops the build at the assertion below until it is listed here.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};
static_assert(sizeof(kAll) / sizeof(kAll[0]) == kEaseCount);

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(EaseName(e));
        // Compared without tolerance, because a tween has to land on its end value exactly. A
        // plain 2^(10(t-1)) for InExpo would give about 0.001 at time 0, so the ends need exact
        // handling.
        EXPECT_EQ(Evaluate(e, 0), 0.f);
        EXPECT_EQ(Evaluate(e, 1), 1.f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f);  // time outside [0, 1] is clamped
        EXPECT_EQ(Evaluate(e, 1.5f), 1.f);
    }
}

TEST(EaseTest, ValuesAtTheMiddle) {
    struct Case {
        Ease ease;
        float half;
    };
    // The values follow from the formulas at t = 0.5: InCubic is 0.5^3 = 0.125, OutQuint is 1 -
    // 0.5^5 = 0.96875, and InBack is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},      {Ease::OutQuint, 0.96875f},  {Ease::InSine, 0.2928932f},
        {Ease::OutSine, 0.7071068f},   {Ease::InOutSine, 0.5f},     {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},     {Ease::InCirc, 0.1339746f},  {Ease::OutCirc, 0.8660254f},
        {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f}, {Ease::InOutBack, 0.5f},
        {Ease::OutBounce, 0.765625f},  {Ease::InBounce, 0.234375f}, {Ease::OutElastic, 1.015625f},
        {Ease::InElastic, -0.015625f}, {Ease::InOutElastic, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    }
}

// Each In curve is its Out curve turned half a turn, and each InOut curve is the In curve on the
// first half and the Out curve on the second.
TEST(EaseTest, InOutAndInOutCurvesAreOneShape) {
    // Each row must stay in the order In, Out, InOut, since the checks pick the curves by index.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}, {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint}, {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (auto& f : families) {
        SCOPED_TRACE(EaseName(f[0]));
        for (int i = 1; i < 20; ++i) {
            const float t = i / 20.f;
            EXPECT_NEAR(Evaluate(f[0], t), 1 - Evaluate(f[1], 1 - t), 2e-5f) << t;
            // Time is doubled and the result halved for each half. InOutQuad at 0.25 is
            // InQuad(0.5) / 2 = 0.125, and at 0.75 it is 0.5 + OutQuad(0.5) / 2 = 0.875.
            const float inOut = t < 0.5f ? Evaluate(f[0], 2 * t) / 2 : 0.5f + Evaluate(f[1], 2 * t - 1) / 2;
            EXPECT_NEAR(Evaluate(f[2], t), inOut, 2e-5f) << t;
        }
    }
}

TEST(EaseTest, BackOvershootsAndElasticOscillates) {
    float outBackMax = 0, inBackMin = 0, outElasticMax = 0;
    // Steps of 0.001 put a sample close enough to each peak for the 0.002 tolerance.
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.f;
        outBackMax = std::max(outBackMax, Evaluate(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, Evaluate(Ease::InBack, t));
        outElasticMax = std::max(outElasticMax, Evaluate(Ease::OutElastic, t));
    }
    EXPECT_NEAR(outBackMax, 1.1f, 0.002f);  // the 1.70158 overshoot is a tenth of the change
    EXPECT_NEAR(inBackMin, -0.1f, 0.002f);
    EXPECT_GT(outElasticMax, 1.3f);
    for (int i = 1; i < 100; ++i) {  // monotonic curves stay inside [0, 1]
        const float t = i / 100.f;
        for (Ease e : {Ease::OutQuad, Ease::InOutSine, Ease::OutBounce, Ease::InExpo}) {
            EXPECT_GE(Evaluate(e, t), 0.f);
            EXPECT_LE(Evaluate(e, t), 1.f);
        }
    }
}

}  // namespace
