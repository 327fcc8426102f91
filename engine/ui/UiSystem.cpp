/*
 * Lays out, draws and hit-tests the root canvases, and routes pointer events to handlers. Drawing
 * and raycasting share RootCanvases and WalkCanvas, so the object visited last is both drawn on
 * top and hit first. A press looks up its takers once and keeps them per pointer id in `presses_`;
 * later moves and the release use that record. Handlers may destroy UI, so targets are held
 * through handles and checked again before each call.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// Pre-order walk of a canvas's active tree with the group alpha and raycast blocking in force.
template <class F>
void WalkCanvas(const Canvas& canvas, F&& visit) {
    auto walk = [&](auto& self, SceneObject& o, float alpha, bool blocks) -> void {
        // Skips the whole subtree, not just this object.
        if (!o.ActiveSelf() || o.IsPendingDestroy()) return;
        for (const CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            // Both values are passed by copy, so a group affects only its own object and
            // descendants. Nested alphas of 0.5 and 0.5 give 0.25, and once blocking is off no
            // inner group can turn it back on.
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
        visit(o, alpha, blocks);
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i), alpha, blocks);
    };
    SceneObject& root = canvas.Object();
    const SceneObject* parent = root.Parent();
    // Groups above the canvas object are not visited by the walk, so their effect is supplied as
    // the starting values.
    walk(walk, root, parent ? CanvasGroup::ChainAlpha(*parent) : 1.f,
         parent ? CanvasGroup::ChainBlocksRaycasts(*parent) : true);
}

/// The object from `from` upwards with an active component taking `kind`, or null.
SceneObject* FindTaker(SceneObject* from, uint8_t kind) {
    for (SceneObject* o = from; o; o = o->Parent()) {
        for (PointerHandler* h : o->GetComponents<PointerHandler>()) {
            const auto* c = dynamic_cast<const Component*>(h);
            // The mask is asked for at lookup time; a handler that does not take this kind now
            // lets the search go on to the parent.
            if (c && c->IsActiveAndEnabled() && (h->HandledPointerEvents() & kind)) return o;
        }
    }
    return nullptr;
}

void Deliver(SceneObject* target, uint8_t kind, const PointerEventData& data) {
    if (!target) return;
    // Handles are collected before any call because a handler may add or destroy components on
    // this object, which would upset a direct iteration.
    std::vector<Handle<Component>> takers;
    for (PointerHandler* h : target->GetComponents<PointerHandler>())
        if (auto* c = dynamic_cast<Component*>(h)) takers.emplace_back(c);
    for (auto& handle : takers) {
        Component* c = handle.Get();
        auto* h = dynamic_cast<PointerHandler*>(c);
        // Repeated for each handler, since an earlier one may have disabled or destroyed it or
        // changed what it takes.
        if (!h || !c->IsActiveAndEnabled() || c->IsPendingDestroy() || !(h->HandledPointerEvents() & kind)) continue;
        switch (kind) {
            case kPointerDown: h->OnPointerDown(data); break;
            case kPointerUp: h->OnPointerUp(data); break;
            case kPointerClick: h->OnPointerClick(data); break;
            case kPointerDrag: h->OnDrag(data); break;
            default: break;
        }
    }
}

}  // namespace

UiSystem::UiSystem() { ConnectToRenderer(); }

UiSystem* UiSystem::Current() { return Engine::HasCurrent() ? Engine::Current().GetSubsystem<UiSystem>() : nullptr; }

void UiSystem::ConnectToRenderer() {
    if (connected_) return;
    RenderSystem* renderer = RenderSystem::Current();
    // With no renderer yet this just returns; OnInput tries again each time, and `connected_`
    // prevents a second draw source.
    if (!renderer) return;
    drawSource_ = renderer->AddDrawSource([this](DrawList& list) { AppendDrawItems(list); });
    connected_ = true;
}

void UiSystem::OnInput() {
    ConnectToRenderer();
    // A local list, so the loop does not depend on Input's own while handlers run.
    const std::vector<PointerEvent> events = Input::PointerEvents();
    for (const PointerEvent& e : events) HandlePointer(e);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::Instances())
        if (c->IsActiveAndEnabled() && !c->IsPendingDestroy() && c->IsRootCanvas() && c->Object().GetScene()->IsLoaded())
            roots.push_back(c);
    // Stability keeps canvases of equal `sortingOrder` in the order of Canvas::Instances, the same
    // for drawing and hit testing.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) LayoutRebuilder::LayoutTree(c->Object());
}

UiSystem::Hit UiSystem::RaycastInternal(Vec2 screenPosition) {
    // Hit tests read Transforms, so the layout must be current first.
    UpdateLayout();
    Hit top;
    for (Canvas* canvas : RootCanvases()) {
        const Vec3 point(canvas->ScreenToCanvas(screenPosition));
        WalkCanvas(*canvas, [&](SceneObject& o, float, bool blocks) {
            if (!blocks) return;
            const RectTransform* rt = o.GetComponent<RectTransform>();
            if (!rt) return;
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
                // Every match overwrites the previous one, leaving the graphic drawn last. The
                // point is taken into local space, so scaled and rotated rectangles are tested by
                // their real shape.
                if (rt->GetRect().Contains(o.GetTransform().InverseTransformPoint(point).XY())) top = {g, &o};
            }
        });
    }
    return top;
}

Graphic* UiSystem::Raycast(Vec2 screenPosition) { return RaycastInternal(screenPosition).graphic; }

void UiSystem::HandlePointer(const PointerEvent& e) {
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.screenPosition = e.position;
    switch (e.phase) {
        case PointerPhase::Down: {
            const Hit hit = RaycastInternal(e.position);
            data.hit = hit.object;
            data.pressScreenPosition = e.position;
            Press press;
            press.pressScreenPosition = e.position;
            SceneObject* downTaker = FindTaker(hit.object, kPointerDown);
            press.upTaker = FindTaker(hit.object, kPointerUp);
            press.clickTaker = FindTaker(hit.object, kPointerClick);
            press.dragTaker = FindTaker(hit.object, kPointerDrag);
            // Stored before delivery, so the takers reflect the tree before any down handler
            // changed it. A second press with the same id replaces the first.
            presses_[e.pointerId] = press;
            Deliver(downTaker, kPointerDown, data);
            break;
        }
        case PointerPhase::Move: {
            auto it = presses_.find(e.pointerId);
            // A move without a press, such as hovering, is ignored.
            if (it == presses_.end()) break;
            data.pressScreenPosition = it->second.pressScreenPosition;
            SceneObject* dragTaker = it->second.dragTaker.Get();
            if (!dragTaker) break;
            data.hit = RaycastInternal(e.position).object;
            // The drag goes to the taker found at the press, even when `hit` is now another object
            // or null.
            Deliver(dragTaker, kPointerDrag, data);
            break;
        }
        case PointerPhase::Up: {
            auto it = presses_.find(e.pointerId);
            if (it == presses_.end()) break;
            // Copied because the erase below invalidates the iterator; the press is then already
            // over when handlers run.
            const Press press = it->second;
            presses_.erase(it);
            data.pressScreenPosition = press.pressScreenPosition;
            const Hit hit = RaycastInternal(e.position);
            data.hit = hit.object;
            // The click goes by what was under the pointer at the release, before any up handler ran.
            SceneObject* clickAtRelease = FindTaker(hit.object, kPointerClick);
            Deliver(press.upTaker.Get(), kPointerUp, data);
            SceneObject* clickTaker = press.clickTaker.Get();
            // Pressing one button and releasing over another gives two different takers and no
            // click. The taker is fetched again after the up handlers, which may have destroyed
            // it.
            if (clickTaker && clickTaker == clickAtRelease && !clickTaker->IsPendingDestroy())
                Deliver(clickTaker, kPointerClick, data);
            break;
        }
    }
}

void UiSystem::AppendDrawItems(DrawList& list) {
    // Input handlers and other code may have moved or resized things since the last layout.
    UpdateLayout();
    for (Canvas* canvas : RootCanvases()) {
        const int order = canvas->sortingOrder;
        WalkCanvas(*canvas, [&](SceneObject& o, float alpha, bool) {
            for (const Graphic* g : o.GetComponents<Graphic>())
                if (g->IsActiveAndEnabled()) g->AppendDrawItems(list.items, alpha, order);
        });
    }
}

}  // namespace engine
