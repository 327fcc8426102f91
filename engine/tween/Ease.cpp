/*
 * Turns normalized time into eased progress through a table of plain functions indexed by the enum
 * value. Evaluate answers both ends itself, so the curves it calls may be inexact there or
 * undefined outside the range. Each Out curve is its In curve turned round, 1 - In(1 - t), and
 * each InOut curve runs one formula up to the midpoint and another after it, meeting at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// InBack dips to about -0.1. InOutBack halves the size of its parts, and this larger constant
// brings their dip back to about -0.1.
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of 10 * t, so one swing takes 3 / 10 = 0.3 of the duration; with the constant
// below and 20 * t it takes 4.5 / 20 = 0.225.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

float Linear(float t) { return t; }

float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }

float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2; }

float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { return 1 - std::pow(1 - t, 3.f); }
float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2; }

float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) { return 1 - std::pow(1 - t, 4.f); }
float InOutQuart(float t) { return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2; }

float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) { return 1 - std::pow(1 - t, 5.f); }
float InOutQuint(float t) { return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2; }

// At 0 this formula gives 2^-10, about 0.001, and OutExpo reaches only about 0.999 at 1; the exact
// ends come from Evaluate.
float InExpo(float t) { return std::pow(2.f, 10 * t - 10); }
float OutExpo(float t) { return 1 - std::pow(2.f, -10 * t); }
float InOutExpo(float t) { return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2; }

// The root is real only for t within [-1, 1]; beyond that it is NaN, so the clamping in Evaluate
// matters here.
float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
}

float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float OutBack(float t) {
    const float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
    const float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}

float InElastic(float t) { return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic); }
float OutElastic(float t) { return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1; }
// The phase 11.125 makes the halves meet: at 0.5 the sine's argument is -1.125 * kElasticInOut, a
// quarter turn back, so the sine is -1 and both branches give 0.5.
float InOutElastic(float t) {
    return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                    : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
}

// Four parabolas of the same steepness, each shifted to its own low point. As n is d squared, the
// first reaches 1 at t = 1 / d. For t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.0455,
// and n times its square plus 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }

struct Curve {
    float (*function)(float);
    const char* name;
};

// In the order of the enumeration.
constexpr Curve kCurves[] = {
    {Linear, "Linear"},           {InSine, "InSine"},
    {OutSine, "OutSine"},         {InOutSine, "InOutSine"},
    {InQuad, "InQuad"},           {OutQuad, "OutQuad"},
    {InOutQuad, "InOutQuad"},     {InCubic, "InCubic"},
    {OutCubic, "OutCubic"},       {InOutCubic, "InOutCubic"},
    {InQuart, "InQuart"},         {OutQuart, "OutQuart"},
    {InOutQuart, "InOutQuart"},   {InQuint, "InQuint"},
    {OutQuint, "OutQuint"},       {InOutQuint, "InOutQuint"},
    {InExpo, "InExpo"},           {OutExpo, "OutExpo"},
    {InOutExpo, "InOutExpo"},     {InCirc, "InCirc"},
    {OutCirc, "OutCirc"},         {InOutCirc, "InOutCirc"},
    {InBack, "InBack"},           {OutBack, "OutBack"},
    {InOutBack, "InOutBack"},     {InElastic, "InElastic"},
    {OutElastic, "OutElastic"},   {InOutElastic, "InOutElastic"},
    {InBounce, "InBounce"},       {OutBounce, "OutBounce"},
    {InOutBounce, "InOutBounce"},
};
// This checks the number of rows, not their order: two swapped rows would compile and give the
// wrong curve and name.
static_assert(sizeof(kCurves) / sizeof(kCurves[0]) == kEaseCount, "one curve per Ease value");

}  // namespace

float Evaluate(Ease ease, float t) {
    // A plain t <= 0 would let NaN through to the curve, since ordered comparisons with NaN are
    // false, the one below included.
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    return kCurves[static_cast<int>(ease)].function(t);
}

const char* EaseName(Ease ease) { return kCurves[static_cast<int>(ease)].name; }

}  // namespace engine
