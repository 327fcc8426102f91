#pragma once
// A named clip: curves that drive properties of an object (path "") or of its descendants (path
// "Panel/Title": child names, one level per part) over `length` seconds. Clips are shared, read-only
// data, registered with the resource loader and loaded as `Resources::Load<AnimationClip>(
// "Animations/<name>")`; a ClipPlayer plays them.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

class SceneObject;

enum class WrapMode {
    Once,  ///< plays to the end, holds the last pose and stops
    Loop,  ///< starts over at the end, endlessly
};

enum class ClipProperty {
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    AnchoredPositionX,  ///< the RectTransform's anchored position (the local position without one)
    AnchoredPositionY,
    LocalRotationZ,  ///< degrees
    GroupAlpha,  ///< the object's CanvasGroup
    GraphicAlpha,  ///< the alpha of the object's first UI Graphic (image, text)
    Active,  ///< the object's active flag: on above 0.5
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::LocalScaleX;
    AnimationCurve curve;
};

class AnimationClip {
public:
    static constexpr const char* kResourceFolder = "Animations";

    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once)
        : name(std::move(name)), length(length), wrapMode(wrapMode) {}

    std::string name;
    /// Seconds; raised to the last key of any curve added with `SetCurve`.
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;

    /// Adds (or replaces) the curve for one property of one path.
    AnimationClip& SetCurve(std::string path, ClipProperty property, AnimationCurve curve);
    /// The values of every curve at `time`, written into `root`'s tree at once.
    void SampleAnimation(SceneObject& root, float time) const;

    /// Registers the clip with the resource loader under "<folder>/<name>".
    static void Register(std::shared_ptr<AnimationClip> clip, const std::string& folder = kResourceFolder);

    /// The object a curve path names below `root`, or null.
    static SceneObject* Resolve(SceneObject& root, const std::string& path);
    /// Current value of a property of `object` (0 when the object lacks the component).
    static float ReadProperty(const SceneObject& object, ClipProperty property);
    /// Writes a property; does nothing when the object lacks the component.
    static void WriteProperty(SceneObject& object, ClipProperty property, float value);
};

}  // namespace engine
