#pragma once
// Sizes its object's rectangle to the content's preferred size along the fitted axes: the
// object's own Text, or else the largest preferred size among its active children's texts and
// fitters, plus the padding. Fitting happens in the UI system's layout pass and in
// `LayoutRebuilder::ForceRebuildLayout`, children before parents.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    /// Content size plus padding, in canvas units.
    Vec2 PreferredSize() const;
    /// Resizes the rectangle along the fitted axes.
    void Fit() const;
};

/// Immediate layout, for code that reads sizes right after changing texts.
class LayoutRebuilder {
public:
    /// Fits every ContentSizeFitter below and on `root` (children first), then writes the poses
    /// of `root`, its ancestors and its subtree.
    static void ForceRebuildLayout(RectTransform& root);
    /// The same for a whole tree whose root needs no RectTransform (a canvas's object): the UI
    /// system's layout pass.
    static void LayoutTree(SceneObject& root);
};

}  // namespace engine
