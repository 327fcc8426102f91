/*
 * Keeps a per-engine list of canvases and converts between screen pixels and canvas units. Size,
 * LocalRect and both point conversions divide or multiply by the one ScaleFactor, so they agree
 * with each other. UpdatePose uses the same size to place a root canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {
/// The current engine's live canvases, in creation order.
struct LiveCanvases : Subsystem {
    std::vector<Canvas*> canvases;
};
std::vector<Canvas*>& Registry() { return Engine::Current().GetOrAddSubsystem<LiveCanvases>().canvases; }
}  // namespace

// The list holds plain pointers, which the destructor removes. Both ends go through
// Engine::Current(), so a canvas must be destroyed while the engine it was created in is current.
Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::Instances() { return Registry(); }

float Canvas::ScaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
        const float f = scaler->ScaleFactor();
        // Size and ScreenToCanvas divide by this factor, so zero, negative or tiny values fall
        // back to 1.
        if (f > 1e-6f) return f;
    }
    return 1;
}

Vec2 Canvas::Size() const {
    const float f = ScaleFactor();
    // A 1080 x 2400 screen at factor 1.5 gives 720 x 1600 units.
    return {static_cast<float>(Screen::Width()) / f, static_cast<float>(Screen::Height()) / f};
}

Rect Canvas::LocalRect() const {
    const Vec2 s = Size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / ScaleFactor(); }
Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
    for (SceneObject* p = Object().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::UpdatePose() const {
    if (!IsRootCanvas()) return;
    Transform& t = GetTransform();
    const Vec2 s = Size();
    t.SetPosition({s.x * 0.5f, s.y * 0.5f, 0});
    t.SetRotationZ(0);
    const Transform* parent = t.Parent();
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
    // Cancels the parent's scale so the canvas ends up unscaled: a parent scale of 2 gives a local
    // scale of 0.5. An axis scaled to almost zero has no usable inverse and gets 1.
    auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.f / v : 1.f; };
    t.SetLocalScale({inv(parentScale.x), inv(parentScale.y), inv(parentScale.z)});
}

}  // namespace engine
