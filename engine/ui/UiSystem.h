#pragma once
// The UI's subsystem: delivers the frame's pointer events to the UI at the input stage and lists
// the canvases' graphics in the frame's draw list.
//
// Order. Root canvases go by `sortingOrder` (ties: creation order); inside a canvas,
// parents come before their children and earlier siblings before later ones. The draw list gets
// them in that order (back to front); pointers hit the last raycast target in that order whose
// rectangle contains them (the topmost). Inactive objects, disabled graphics and everything below
// a CanvasGroup with `blocksRaycasts` off are not hit; a group's alpha multiplies into the colour
// of every graphic below it.
//
// Canvas-space draw items are in the canvas units of their root canvas (its CanvasScaler's
// reference pixels, origin lower left); screen pixels are canvas units times the canvas's scale
// factor.
//
// Input. Each of the frame's pointer events is turned into down, drag, up and click events as
// PointerHandler.h describes; the layout is brought up to date before each one, so handlers see
// the effects of earlier ones.
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Signal.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public Subsystem {
public:
    /// Connects to the engine's RenderSystem as a draw source (now, or at the first input stage
    /// that finds one).
    UiSystem();

    /// The UI system of the current engine, or null.
    static UiSystem* Current();

    void OnInput() override;

    /// Feeds one pointer event (the input stage calls it for each of the frame's events).
    void HandlePointer(const PointerEvent& event);
    /// The topmost raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screenPosition);

    /// Appends every visible graphic of the loaded scenes' root canvases, back to front.
    void AppendDrawItems(DrawList& list);
    /// Fits content sizes and writes every rectangle's pose.
    void UpdateLayout();
    /// Active root canvases in drawing order.
    std::vector<Canvas*> RootCanvases() const;

private:
    struct Press {
        Handle<SceneObject> upTaker, clickTaker, dragTaker;
        Vec2 pressScreenPosition;
    };
    struct Hit {
        Graphic* graphic = nullptr;
        SceneObject* object = nullptr;
    };
    Hit RaycastInternal(Vec2 screenPosition);
    void ConnectToRenderer();

    std::map<int, Press> presses_;
    ScopedConnection drawSource_;
    bool connected_ = false;
};

}  // namespace engine
