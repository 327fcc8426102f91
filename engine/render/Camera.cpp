/*
 * Converts between world units and screen pixels and picks the camera a frame is drawn through.
 * Each camera adds itself to a per-engine registry on construction and leaves it on destruction;
 * `Main` searches that registry afresh on each call, so enabling or destroying a camera needs no
 * notice.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
/// The current engine's live cameras, in creation order.
struct LiveCameras : Subsystem {
    std::vector<Camera*> cameras;
};
std::vector<Camera*>& Registry() { return Engine::Current().GetOrAddSubsystem<LiveCameras>().cameras; }

bool Shown(const Camera& c) {
    if (!c.IsActiveAndEnabled() || c.IsPendingDestroy() || c.Object().IsPendingDestroy()) return false;
    const Scene* scene = c.Object().GetScene();
    return scene && scene->IsLoaded();
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on equal depths, since the registry is in
    // creation order.
    for (Camera* c : Registry())
        if (Shown(*c) && (!best || c->depth < best->depth)) best = c;
    return best;
}

float Camera::PixelsPerUnit() const {
    // A size of zero or less falls back to the view's default, as in `View`, which also avoids
    // dividing by zero. Height 1600 and size 5 give 160 pixels per unit.
    const float size = orthographicSize > 0 ? orthographicSize : CameraView{}.orthographicSize;
    return static_cast<float>(Screen::Height()) / (2 * size);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + static_cast<float>(Screen::Width()) * 0.5f,
            (world.y - eye.y) * ppu + static_cast<float>(Screen::Height()) * 0.5f, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = GetTransform().Position();
    const float ppu = PixelsPerUnit();
    // Undoes `WorldToScreenPoint` step by step; a change to one must be mirrored in the other.
    return {(screen.x - static_cast<float>(Screen::Width()) * 0.5f) / ppu + eye.x,
            (screen.y - static_cast<float>(Screen::Height()) * 0.5f) / ppu + eye.y, eye.z + screen.z};
}

CameraView Camera::View() const {
    CameraView view;
    view.position = GetTransform().Position().XY();
    view.orthographicSize = orthographicSize > 0 ? orthographicSize : view.orthographicSize;
    view.clearColor = backgroundColor;
    view.clear = clearFlags == CameraClearFlags::SolidColor;
    return view;
}

}  // namespace engine
