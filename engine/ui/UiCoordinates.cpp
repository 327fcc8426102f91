/*
 * Chains screen, canvas and local conversions, and uses the UI system's raycast to tell what a tap
 * would reach. Both tap queries climb from the graphic hit towards the root, and without a current
 * UI system they report nothing.
 */
#include "engine/ui/UiCoordinates.h"

#include "engine/render/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec2 UiCoordinates::ScreenToCanvasLocal(Vec2 screenPoint, const RectTransform& target) {
    const Canvas* canvas = target.RootCanvas();
    const Vec2 canvasPoint = canvas ? canvas->ScreenToCanvas(screenPoint) : screenPoint;
    return target.CanvasToLocal(canvasPoint);
}

Vec2 UiCoordinates::WorldToCanvasLocal(Vec3 world, const Camera& camera, const RectTransform& target) {
    return ScreenToCanvasLocal(camera.WorldToScreenPoint(world).XY(), target);
}

std::optional<Vec2> UiCoordinates::ScreenCentre(const SceneObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    // Uses the centre of the canvas-space bounds, not the pivot, so an off-centre pivot makes no
    // difference.
    return canvas->CanvasToScreen(rect->CanvasRect().Center());
}

std::optional<Vec2> UiCoordinates::TapPoint(const SceneObject& object) {
    const std::optional<Vec2> centre = ScreenCentre(object);
    UiSystem* ui = UiSystem::Current();
    if (!centre || !ui) return std::nullopt;
    const Graphic* hit = ui->Raycast(*centre);
    // Hitting a descendant, such as a button's label, counts as reaching `object`; with no hit the
    // loop never starts.
    for (const SceneObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent())
        if (o == &object) return centre;
    return std::nullopt;
}

bool UiCoordinates::ControlAt(Vec2 screenPoint) {
    UiSystem* ui = UiSystem::Current();
    const Graphic* hit = ui ? ui->Raycast(screenPoint) : nullptr;
    // Presence is enough: a Selectable that is not interactable still counts.
    for (const SceneObject* o = hit ? &hit->Object() : nullptr; o; o = o->Parent())
        if (o->GetComponent<Selectable>() || o->GetComponent<PointerEvents>()) return true;
    return false;
}

}  // namespace engine
