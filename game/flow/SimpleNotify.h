#pragma once
// A transient notice banner ("No Ads Available"): pops in, stays two seconds, fades out. A new
// notice cuts the running one off and starts over. It listens to the services' notice requests
// while it exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/tween/Ease.h"
#include "game/common/KV_Singleton.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class SimpleNotify : public PlainSingleton<SimpleNotify> {
public:
    static constexpr const char* kClassName = "SimpleNotify Auto-Generated";

    engine::Handle<engine::Canvas> cv;
    engine::Handle<engine::Text> lbNotify;
    engine::Handle<engine::CanvasGroup> objNotify;
    float popScale = 1.1f;
    float popDuration = 0.15f;
    float scaleDuration = 0.1f;
    engine::Ease popEase = engine::Ease::OutBack;
    engine::Ease scaleEase = engine::Ease::InBack;
    float displayTime = 2;
    float fadeTime = 0.5f;
    engine::RoutineHandle currentNotifyRoutine;

    void Notify(const std::string& text);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine ShowRoutine(std::string text);
    engine::ScopedConnection noticeRequested_;
};

}  // namespace game
