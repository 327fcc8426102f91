/*
 * Shows a text banner that pops in, holds and fades out. A service's request reaches Notify, which
 * stops the running banner, resets what its tweens left half done and starts ShowRoutine; that
 * chains the tweens and finally hides the object. Routine and tweens run independently, so
 * stopping one does not stop the other.
 */
#include "game/flow/SimpleNotify.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/services/BaseService.h"

namespace game {

void SimpleNotify::Awake() {
    // This override hides the base's Awake, so the singleton's own setup has to be called
    // explicitly.
    PlainSingleton<SimpleNotify>::Awake();
    noticeRequested_ = BaseService::NoticeRequested().Connect([this](const std::string& text) { Notify(text); });
}

void SimpleNotify::Start() {
    if (engine::Canvas* canvas = cv.Get()) canvas->sortingOrder = 1000;
    if (engine::CanvasGroup* group = objNotify.Get()) group->Object().SetActive(false);
}

void SimpleNotify::Notify(const std::string& text) {
    StopRoutine(currentNotifyRoutine);
    engine::CanvasGroup* group = objNotify.Get();
    if (!group) return;  // a bare instance has nothing to show on
    if (engine::Trace::Enabled()) engine::Trace::Record("notice", {{"text", text}});
    // The fade runs on the group and the scaling on its object, so both are killed. A surviving
    // fade would hide the new notice when it completed.
    engine::Tweens::Kill(*group);
    engine::Tweens::Kill(group->Object());
    group->alpha = 1;
    group->Object().GetTransform().SetLocalScale({1, 1, 1});
    group->Object().SetActive(true);
    currentNotifyRoutine = StartRoutine(ShowRoutine(text));
}

// Takes the text by value, because the coroutine still needs it after the caller's reference may
// have gone.
engine::Routine SimpleNotify::ShowRoutine(std::string text) {
    engine::CanvasGroup* group = objNotify.Get();
    if (!group) co_return;
    engine::SceneObject& banner = group->Object();
    banner.GetTransform().SetLocalPosition({0, 235, 0});
    if (engine::Text* label = lbNotify.Get()) label->text = text;
    group->alpha = 1;
    banner.GetTransform().SetLocalScale({0, 0, 0});
    co_await engine::WaitEndOfFrame{};
    // The tween callbacks run later, when the banner may be destroyed, so they go through handles.
    engine::Handle<engine::SceneObject> held(&banner);
    engine::Tweens::Scale(banner, {popScale, popScale, popScale}, popDuration)
        .SetEase(popEase)
        .OnComplete([this, held] {
            if (engine::SceneObject* b = held.Get())
                engine::Tweens::Scale(*b, {1, 1, 1}, scaleDuration).SetEase(scaleEase);
        });
    // Counted from the start of the pop: 2 + 0.15 + 0.1 = 2.25 seconds by default, which leaves
    // the full displayTime after both scale tweens.
    co_await engine::WaitSeconds{displayTime + popDuration + scaleDuration};
    engine::Handle<engine::CanvasGroup> heldGroup(group);
    engine::Tweens::Fade(*group, 0, fadeTime).OnComplete([this, heldGroup] {
        engine::CanvasGroup* g = heldGroup.Get();
        if (!g) return;
        g->Object().SetActive(false);
        if (engine::Text* label = lbNotify.Get()) label->text.clear();
        g->Object().GetTransform().SetLocalScale({1, 1, 1});
        currentNotifyRoutine = {};
    });
}

}  // namespace game
