#pragma once
// The web host: the game in a browser page, compiled with Emscripten. The page's canvas shows the
// 720 x 1600 layout scaled to fit, centred (a portrait phone fills it; a wide screen gets bars);
// mouse and touch arrive as pointer events, and a swipe on a touch screen makes one move, repeated
// while the finger stays down past a hold delay (SwipeSteering); the arrow keys, Escape and the
// rest behave as on the desktop;
// sound plays through Web Audio from the first touch or key on; the page going out of sight
// pauses the app, sends the events' next batch (a keep-alive fetch) and flushes the preferences,
// coming back resumes it. The page's HTTP answers (WebHttpClient.cpp) are handed over at the start
// of a frame.
//
// The data folder lives in the browser's IndexedDB: it is read before the game starts, and every
// change to it (the preferences store writes only when a flush commits) is copied back after the
// frame that made it, so flushed progress survives a reload.
//
// The browser calls in through the `burrowfig_web_*` functions of WebHost.cpp; the drawing and
// sound calls go out through WebHost.js.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/host/web/SwipeSteering.h"

namespace engine {

class WebDrawListRenderer;

class WebHost {
public:
    /// The folder of the page's saved data (mounted on IndexedDB by the page before start).
    static constexpr const char* kDataFolder = "/data";

    explicit WebHost(Engine& engine);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Called before every frame (game glue).
    std::function<void()> beforeFrame;

    /// Hands the frame loop to the browser (one frame per animation frame). Does not return.
    [[noreturn]] void Run();

    /// World units per grid cell, for the swipe's dead zone (1 by default).
    void SetCellSize(float worldUnits) { cellWorldUnits_ = worldUnits; }

    /// Sets `window.burrowfig[key]` to the JSON value `json` (what the page and its tests read). The
    /// host itself publishes "paused" (whether the page is out of sight).
    static void Publish(const std::string& key, const std::string& json);

    // What the page's events call (through the burrowfig_web_* functions).
    void OnPointer(int phase, float x, float y, int pointerId, bool touch);
    /// `binding`: the key's place in KeyMap::Bindings().
    void OnKey(int binding, bool down);
    void OnVisibility(bool visible);
    void OnFocus(bool focused);

private:
    void Frame();
    void ApplySwipe(const SwipeSteering::Changes& changes);

    Engine& engine_;
    std::unique_ptr<WebDrawListRenderer> drawer_;
    SwipeSteering swipe_;
    float cellWorldUnits_ = 1;
    double lastFrameMs_ = 0;
    bool visible_ = true;
};

}  // namespace engine
