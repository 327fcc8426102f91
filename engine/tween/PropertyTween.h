#pragma once
// A tween of one value: an object's position, local position, rotation about the depth axis or
// scale, an alpha target's alpha, a float handed to a callback, or any float or vector reached
// through a getter and a setter. Float values travel in the x of a Vec3. Made through `Tweens`.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class AlphaTarget;
class SceneObject;

enum class RotateMode : uint8_t {
    Fast,           ///< the shortest way to the target angle (at most 180°); ends on target ± n × 360°
    FastBeyond360,  ///< from the start angle to exactly the target angle, a full turn or more included
};

class PropertyTween final : public Tween {
public:
    enum class Property : uint8_t { Position, LocalPosition, RotationZ, Scale, Alpha, Accessor, Virtual };
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(Vec3)>;

    /// A transform tween of `object` (Position, LocalPosition, RotationZ in to.x, Scale).
    PropertyTween(Property property, SceneObject& object, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    /// A fade of `target`, which must also be Tracked (a component or an object).
    PropertyTween(AlphaTarget& target, float to, float duration);
    /// A value read through `getter` at the start and written through `setter`.
    PropertyTween(Getter getter, Setter setter, Vec3 to, float duration);
    /// A float from `from` to `to` handed to `onValue` on every pass.
    PropertyTween(float from, float to, float duration, std::function<void(float)> onValue);


protected:
    void Begin() override;
    void Apply(int64_t cycle, double progress) override;
    void Rewind() override;
    bool SubjectAlive() const override;

private:
    Vec3 Read() const;
    void Write(Vec3 value);

    Property property_;
    RotateMode rotateMode_ = RotateMode::Fast;
    Vec3 to_;
    Vec3 start_;
    Vec3 end_;
    Handle<Tracked> subject_;     // the object or the alpha target's owner; empty for the rest
    AlphaTarget* alpha_ = nullptr;  // valid while subject_ is
    Getter getter_;
    Setter setter_;
    std::function<void(float)> onValue_;
};

}  // namespace engine
