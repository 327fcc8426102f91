#pragma once
// A UI system over a 1080 x 2400 screen with one root canvas of the 720 x 1600 reference layout
// (scale factor 1.5), and helpers that build rectangles in it.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class UiTest : public EngineTest {
protected:
    UiTest() : ui(engine.AddSubsystem<engine::UiSystem>()) {
        engine.SetScreenSize(1080, 2400);
        canvasObject = &MakeCanvas("Canvas", 0);
    }

    engine::SceneObject& MakeCanvas(const std::string& name, int sortingOrder) {
        auto& o = engine::SceneObject::Create(name);
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        auto& scaler = o.AddComponent<engine::CanvasScaler>();
        scaler.matchWidthOrHeight = 1;
        engine::RectTransform::Ensure(o);
        return o;
    }

    /// A point-anchored rectangle at the centre of its parent, `position` from there.
    engine::SceneObject& MakeRect(const std::string& name, engine::SceneObject& parent, engine::Vec2 size,
                                  engine::Vec2 position = {}) {
        auto& o = engine::SceneObject::Create(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(position);
        return o;
    }

    /// Canvas point (reference layout units) to the screen pixels a host reports.
    static engine::Vec2 Screen(engine::Vec2 canvasPoint) { return canvasPoint * 1.5f; }

    void Tap(engine::Vec2 canvasPoint) {
        host.PointerDown(Screen(canvasPoint));
        host.PointerUp(Screen(canvasPoint));
        host.RunFrame();
    }

    engine::UiSystem& ui;
    engine::SceneObject* canvasObject = nullptr;
};

}  // namespace testing_support
