#pragma once
// A float over time, given by keyframes. Between two keys the value runs straight (`Linear`) or
// along a cubic Hermite spline through both keys with the first key's out-tangent and the second
// key's in-tangent as slopes (`Smooth`; value units per second). Before the first key and after
// the last the curve holds their values.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  ///< slope arriving at the key
    float outTangent = 0;  ///< slope leaving the key
};

enum class CurveInterpolation { Linear, Smooth };

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation = CurveInterpolation::Smooth);

    /// Straight from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with flat ends: slow, fast, slow.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Inserts a key, keeping the keys sorted (a key at an existing time replaces it).
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    /// Time of the last key (0 without keys).
    float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    /// Value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    CurveInterpolation interpolation = CurveInterpolation::Smooth;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
