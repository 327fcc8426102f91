#pragma once
// Anything whose opacity a fade tween can drive: sprite renderers, UI images, canvas groups.
//
//   class CanvasGroup : public Component, public AlphaTarget {
//   public:
//       float Alpha() const override { return alpha; }
//       void SetAlpha(float a) override { alpha = a; }
//       float alpha = 1;
//   };
//
// Mix it into a class that is also `Tracked` (a Component or a SceneObject): a fade tween keeps a
// handle to that Tracked part, so the tween ends silently when its owner is destroyed and never
// touches it afterwards.

namespace engine {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    /// Opacity, 0 (invisible) to 1 (opaque).
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;

protected:
    AlphaTarget() = default;
    AlphaTarget(const AlphaTarget&) = default;
    AlphaTarget& operator=(const AlphaTarget&) = default;
};

}  // namespace engine
