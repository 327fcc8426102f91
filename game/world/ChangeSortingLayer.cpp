/*
 * Copies the configured layer and order to the object's sprite renderer on waking; later changes
 * to the fields have no effect.
 */
#include "game/world/ChangeSortingLayer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void ChangeSortingLayer::Awake() {
    auto* renderer = Object().GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    renderer->sortingLayerName = sortingLayerName;
    renderer->sortingOrder = orderInLayer;
}

}  // namespace game
