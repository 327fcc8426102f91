#pragma once
// The desktop host: a portrait SDL2 window letter-boxed to the 720 x 1600 layout, mouse and touch
// as pointer events, keys into the input queue (Escape is the back key), window focus and
// minimising as app focus and pause, sound through SDL2_mixer. It can also run a fixed number of
// seconds at the fixed frame time and write the last frame as a PNG (works with SDL's offscreen
// driver, without a display).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlDrawListRenderer;

/// The pixels of a drawn frame, top row first, four bytes a pixel in the order R, G, B, A.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool Empty() const { return rgba.empty(); }
};

/// Writes `frame` as a PNG file; false (and `error` set) when it cannot.
bool SavePng(const FramePixels& frame, const std::string& path, std::string& error);

struct DesktopOptions {
    int windowWidth = 450;   ///< initial window size in screen points (portrait)
    int windowHeight = 1000;
    std::string title = "Burrowfig";
    /// Draw with SDL's software renderer (for screenshots and machines without a GPU).
    bool softwareRenderer = false;
    /// Shrink the window, keeping its shape, when it would not fit the display's usable area.
    bool fitToDisplay = false;
};

class DesktopHost {
public:
    DesktopHost(Engine& engine, DesktopOptions options = {});
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// False when SDL, the window or the renderer could not be made; `Error()` says why.
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    /// Called before every frame (scripted input, game glue).
    std::function<void()> beforeFrame;

    /// Runs frames on the real clock until the window closes. Returns the process exit status.
    int Run();
    /// Takes the window's events and runs one drawn frame of `frameTime` seconds. False once the
    /// window was asked to close (the frame is not run then).
    bool RunFrame(double frameTime = 1.0 / 60.0);
    /// Draws the last built draw list and presents it.
    void Present();
    /// The letter-boxed layout area of the last frame at its drawn size; empty when it cannot be read.
    FramePixels ReadFrame();
    /// Writes `ReadFrame()` as a PNG.
    bool SaveScreenshot(const std::string& path);
    void SetTitle(const std::string& title);
    /// The window's icon from a PNG (logs a warning when it cannot be read).
    void SetIcon(const std::string& pngPath);

private:
    bool PumpEvents();  // false on quit
    void Frame(double realDelta);

    Engine& engine_;
    DesktopOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawListRenderer> drawer_;
    bool ok_ = false;
    bool syncApplied_ = true;  // the renderer is made with vertical sync
    std::string error_;
};

}  // namespace engine
