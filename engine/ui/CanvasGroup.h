#pragma once
// Settings for a whole UI subtree: its alpha multiplies into every graphic below (groups nest by
// multiplying), `interactable` false turns off the buttons, toggles and sliders below, and
// `blocksRaycasts` false lets pointers pass through everything below as if it were not there.
#include "engine/core/Component.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {

class CanvasGroup : public Component, public AlphaTarget {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }

    /// Every enabled group on the object and its ancestors is interactable.
    static bool ChainInteractable(const SceneObject& object);
    /// No enabled group on the object or its ancestors has `blocksRaycasts` off.
    static bool ChainBlocksRaycasts(const SceneObject& object);
    /// Product of the alphas of the enabled groups on the object and its ancestors.
    static float ChainAlpha(const SceneObject& object);
};

}  // namespace engine
