/*
 * Lays out a UI tree in two walks: FitTree sets sizes from the leaves up, then PoseTree places
 * rectangles from the top down. The order matters because a pose is computed from the parent's
 * rectangle, which fitting may have just resized. PreferredSize and ContentOf call each other, so
 * nested fitters are measured through to their innermost content.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
/// Preferred size a child contributes to its fitted parent, if any.
bool ContentOf(const SceneObject& o, Vec2& size) {
    // An enabled fitter goes before the text so that its padding counts: a text 100 wide with 10
    // of padding on each side contributes 120.
    if (const auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) {
        size = fitter->PreferredSize();
        return true;
    }
    if (const auto* text = o.GetComponent<Text>(); text && text->Enabled()) {
        size = {text->PreferredWidth(), text->PreferredHeight()};
        return true;
    }
    return false;
}

void FitTree(SceneObject& o) {
    // An inactive child is skipped with its whole subtree, so its fitters keep their last size.
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i).ActiveInHierarchy()) FitTree(o.Child(i));
    for (auto* fitter : o.GetComponents<ContentSizeFitter>())
        if (fitter->Enabled()) fitter->Fit();
}

void PoseTree(SceneObject& o) {
    // The object is posed before its children, which read its rectangle. Unlike fitting, this walk
    // includes inactive objects.
    if (const auto* rt = o.GetComponent<RectTransform>()) rt->ApplyPose(RectTransform::LayoutRectOf(o.Parent()));
    else if (const auto* canvas = o.GetComponent<Canvas>()) canvas->UpdatePose();
    for (size_t i = 0; i < o.ChildCount(); ++i) PoseTree(o.Child(i));
}
}  // namespace

Vec2 ContentSizeFitter::PreferredSize() const {
    Vec2 content{};
    if (const auto* text = GetComponent<Text>(); text && text->Enabled()) {
        content = {text->PreferredWidth(), text->PreferredHeight()};
    } else {
        const SceneObject& o = Object();
        // Takes the maximum on each axis separately, not a sum: children of 100 x 20 and 60 x 50
        // give 100 x 50. Without any measurable child, only the padding remains.
        for (size_t i = 0; i < o.ChildCount(); ++i) {
            const SceneObject& child = o.Child(i);
            Vec2 s;
            if (child.ActiveInHierarchy() && ContentOf(child, s))
                content = {std::max(content.x, s.x), std::max(content.y, s.y)};
        }
    }
    return {content.x + paddingLeft + paddingRight, content.y + paddingTop + paddingBottom};
}

void ContentSizeFitter::Fit() const {
    auto* rt = GetComponent<RectTransform>();
    // Leaves before measuring when there is no rectangle to resize or no axis to fit.
    if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) return;
    const Vec2 size = PreferredSize();
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void LayoutRebuilder::ForceRebuildLayout(RectTransform& root) {
    SceneObject& o = root.Object();
    FitTree(o);
    // Poses the root itself, so the walk below starts at its children.
    root.UpdatePose();
    for (size_t i = 0; i < o.ChildCount(); ++i) PoseTree(o.Child(i));
}

void LayoutRebuilder::LayoutTree(SceneObject& root) {
    FitTree(root);
    PoseTree(root);
}

}  // namespace engine
