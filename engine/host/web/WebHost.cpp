#include "engine/host/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/KeyMap.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/host/web/WebAudioMixer.h"
#include "engine/host/web/WebBrowser.h"
#include "engine/host/web/WebConnectivity.h"
#include "engine/host/web/WebDrawListRenderer.h"
#include "engine/host/web/WebTextMeasurer.h"
#include "engine/render/CanvasPlacement.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/UiCoordinates.h"

namespace engine {

namespace {

WebHost* current = nullptr;  // the page has one host; the browser's events reach it through this

}  // namespace

WebHost::WebHost(Engine& engine) : engine_(engine) {
    current = this;
    // Phones report a resume right after start; the game's managers expect it.
    engine_.SendResumeOnceStarted();
    burrowfig_web_init(kDataFolder);
    drawer_ = std::make_unique<WebDrawListRenderer>();
    engine_.SetScreenSize(CanvasPlacement::kWidth, CanvasPlacement::kHeight);
    TextMeasurer::Install(std::make_unique<WebTextMeasurer>());
    Reachability::Install(std::make_unique<WebConnectivity>());
    if (AudioSystem* audio = engine_.GetSubsystem<AudioSystem>()) audio->SetMixer(std::make_unique<WebAudioMixer>());
}

WebHost::~WebHost() {
    Prefs::Save();
    burrowfig_web_sync_storage();
    if (AudioSystem* audio = engine_.GetSubsystem<AudioSystem>()) audio->SetMixer(std::make_unique<HeadlessMixer>());
    TextMeasurer::Install(nullptr);
    Reachability::Install(nullptr);
    if (current == this) current = nullptr;
}

void WebHost::Publish(const std::string& key, const std::string& json) { burrowfig_web_publish(key.c_str(), json.c_str()); }

void WebHost::Run() {
    lastFrameMs_ = emscripten_get_now();
    // A rate of 0 asks for one call per animation frame, and the last argument makes the call
    // leave by a JavaScript exception instead of returning. The host must stay alive for as long
    // as the loop runs.
    emscripten_set_main_loop_arg([](void* host) { static_cast<WebHost*>(host)->Frame(); }, this, 0, true);
    __builtin_unreachable();  // the browser owns the loop from here; this stack is never unwound
}

void WebHost::Frame() {
    const double start = emscripten_get_now();
    const double realDelta = (start - lastFrameMs_) / 1000.0;
    lastFrameMs_ = start;
    if (!visible_) return;
    burrowfig_http_deliver();  // the answers that came since the last frame
    if (beforeFrame) beforeFrame();
    if (RenderSystem* render = engine_.GetSubsystem<RenderSystem>())
        swipe_.SetCellPixels(CanvasPlacement::PixelsPerUnit(render->LastDrawList().camera) * cellWorldUnits_);
    ApplySwipe(swipe_.Advance(static_cast<float>(realDelta)));
    engine_.Tick(realDelta);
    if (RenderSystem* render = engine_.GetSubsystem<RenderSystem>()) drawer_->Draw(render->LastDrawList());
    burrowfig_web_end_frame(emscripten_get_now() - start);
}

void WebHost::OnPointer(int phase, float x, float y, int pointerId, bool touch) {
    InputQueue& queue = engine_.GetInputQueue();
    const Vec2 at{x, y};
    switch (phase) {
        case kBrowserPointerDown:
            queue.Pointer({PointerPhase::Down, at, pointerId});
            // Asked before the press is taken: a touch that starts on a control belongs to it.
            if (touch) ApplySwipe(swipe_.Down(pointerId, at, UiCoordinates::ControlAt(at)));
            break;
        case kBrowserPointerMove:
            queue.Pointer({PointerPhase::Move, at, pointerId});
            if (touch) ApplySwipe(swipe_.Move(pointerId, at));
            break;
        case kBrowserPointerUp:
            queue.Pointer({PointerPhase::Up, at, pointerId});
            if (touch) ApplySwipe(swipe_.Up(pointerId));
            break;
        default:  // kBrowserPointerCancel: the finger is gone without a tap; it lifts off-screen
            queue.Pointer({PointerPhase::Up, {-1e6f, -1e6f}, pointerId});
            if (touch) ApplySwipe(swipe_.Up(pointerId));
            break;
    }
}

void WebHost::ApplySwipe(const SwipeSteering::Changes& changes) {
    InputQueue& queue = engine_.GetInputQueue();
    for (const SwipeSteering::KeyChange& change : changes) queue.Key(change.key, change.down);
}

void WebHost::OnKey(int binding, bool down) {
    const auto bindings = KeyMap::Bindings();
    if (binding >= 0 && binding < int(bindings.size())) engine_.GetInputQueue().Key(bindings[binding].key, down);
}

void WebHost::OnVisibility(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Publish("paused", visible ? "false" : "true");
    if (!visible) {
        ApplySwipe(swipe_.Cancel());
        engine_.SetAppPaused(true);
        // The page may never come back: what the events' upload would send next goes now.
        AnalyticsService::Get().SendLastBatch();
        Prefs::Save();
        burrowfig_web_sync_storage();
        return;
    }
    lastFrameMs_ = emscripten_get_now();  // the time away is not a frame
    engine_.SetAppPaused(false);
}

void WebHost::OnFocus(bool focused) { engine_.SetAppFocused(focused); }

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void burrowfig_web_pointer(int phase, float x, float y, int pointerId, int touch) {
    if (engine::current) engine::current->OnPointer(phase, x, y, pointerId, touch != 0);
}
EMSCRIPTEN_KEEPALIVE void burrowfig_web_key(int binding, int down) {
    if (engine::current) engine::current->OnKey(binding, down != 0);
}
/// The browser's names of the keys the game takes (engine::KeyMap), one a line, in the order
/// burrowfig_web_key numbers them.
EMSCRIPTEN_KEEPALIVE const char* burrowfig_web_key_names() {
    static const std::string names = [] {
        std::string all;
        for (const engine::KeyBinding& b : engine::KeyMap::Bindings()) all.append(b.browserName).append("\n");
        return all;
    }();
    return names.c_str();
}
EMSCRIPTEN_KEEPALIVE void burrowfig_web_visibility(int visible) {
    if (engine::current) engine::current->OnVisibility(visible != 0);
}
EMSCRIPTEN_KEEPALIVE void burrowfig_web_focus(int focused) {
    if (engine::current) engine::current->OnFocus(focused != 0);
}
}
