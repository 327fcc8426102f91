/*
 * Opens an SDL window around the engine, turns its events into engine input and draws what each
 * tick produced. The constructor builds in dependency order and records the first failure instead
 * of throwing, so a caller must check `Ok()`. `Run` then loops on the real clock, while `RunFrame`
 * makes one step of a given length; both pump events first and then go through `Frame`.
 * Screenshots draw the last list again and read it back from the renderer.
 */
#include "engine/host/desktop/DesktopHost.h"

#include <SDL.h>
#include <dlfcn.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/KeyMap.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/host/desktop/SdlDrawListRenderer.h"
#include "engine/host/desktop/SdlMixer.h"
#include "engine/host/desktop/TtfTextMeasurer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr int kW = SdlDrawListRenderer::kCanvasWidth;
constexpr int kH = SdlDrawListRenderer::kCanvasHeight;

// `KeyMap` decides by SDL's name for the key; a key it does not know gives nullopt and is dropped
// by the callers.
std::optional<KeyCode> ToKey(SDL_Keycode k) { return KeyMap::FromDesktopName(SDL_GetKeyName(k)); }

}  // namespace

/// ALSA writes its own lines to stderr when there is no sound card to open; the mixer says so in
/// one line of ours. libasound is the one SDL loads later, so the quiet handler stays with it.
static void IgnoreAlsaLine(const char*, int, const char*, int, const char*, ...) {}

// Has to run before `SDL_Init` starts audio, when ALSA may already print. Without the library or
// the symbol nothing changes.
static void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(IgnoreAlsaLine);
}

// `engine` is kept by reference and used again in the destructor, so it must outlive the host. An
// early return leaves `ok_` false and the pointers not yet made null, which the destructor allows
// for.
DesktopHost::DesktopHost(Engine& engine, DesktopOptions options) : engine_(engine), options_(std::move(options)) {
    // Phones report a resume right after start; the game's managers expect it.
    engine_.SendResumeOnceStarted();
    QuietAlsa();
    // SDL reads this hint (linear filtering) when a texture is created, so it is set before there
    // are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // With both conversions off, one touch cannot reach the queue twice, as a finger and as the
    // mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The software renderer draws into the window's own pixel buffer; without this SDL would show
    // that buffer through an OpenGL texture (on the offscreen driver, a second software GL).
    if (options_.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL could not start: ") + SDL_GetError();
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    int width = options_.windowWidth, height = options_.windowHeight;
    SDL_Rect usable;
    // One factor for both sides keeps the shape, and the 1.0 keeps it from growing. A 450 x 1000
    // window on a usable area of 1920 x 1040 gets min(1, 0.957, 4.05) and opens at 430 x 956.
    if (options_.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar and the window's frame.
        const double fit = std::min({1.0, 0.92 * usable.h / height, 0.95 * usable.w / width});
        width = std::max(1, int(width * fit));
        height = std::max(1, int(height * fit));
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("the window could not open: ") + SDL_GetError();
        return;
    }

    if (!options_.softwareRenderer)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("no renderer: ") + SDL_GetError();
        return;
    }
    // Letter-boxed portrait layout; mouse positions arrive in layout pixels.
    SDL_RenderSetLogicalSize(renderer_, kW, kH);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawer_ = std::make_unique<SdlDrawListRenderer>(renderer_);
    // The engine gets the layout size, not the window's, so resizing changes only the scale SDL
    // draws at.
    engine_.SetScreenSize(kW, kH);
    TextMeasurer::Install(std::make_unique<TtfTextMeasurer>());
    if (AudioSystem* audio = engine_.GetSubsystem<AudioSystem>()) {
        auto mixer = std::make_unique<SdlMixer>();
        if (mixer->Ok()) audio->SetMixer(std::move(mixer));
    }
    ok_ = true;
}

// The order matters: the mixer and the textures need SDL still running. The drawer is reset by
// hand because members are destroyed only after this body, when the renderer that owns its
// textures would be gone.
DesktopHost::~DesktopHost() {
    Prefs::Save();
    if (AudioSystem* audio = engine_.GetSubsystem<AudioSystem>()) audio->SetMixer(std::make_unique<HeadlessMixer>());
    TextMeasurer::Install(nullptr);
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_Quit();
}

// Empties SDL's queue, so a frame starts with all input up to now. On quit it returns at once and
// leaves later events unread.
bool DesktopHost::PumpEvents() {
    InputQueue& queue = engine_.GetInputQueue();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                if (!e.key.repeat)
                    if (auto k = ToKey(e.key.keysym.sym)) queue.Key(*k, true);
                break;
            case SDL_KEYUP:
                if (auto k = ToKey(e.key.keysym.sym)) queue.Key(*k, false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL counts y from the top and the engine from the bottom: in a layout 1600 high,
                // y = 100 becomes 1500. Pointer id 0 is the mouse.
                if (e.button.button == SDL_BUTTON_LEFT)
                    queue.Pointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                   {float(e.button.x), float(kH - e.button.y)}, 0});
                break;
            case SDL_MOUSEMOTION:
                queue.Pointer({PointerPhase::Move, {float(e.motion.x), float(kH - e.motion.y)}, 0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                float lx = 0, ly = 0;
                SDL_RenderWindowToLogical(renderer_, int(e.tfinger.x * ww), int(e.tfinger.y * wh), &lx, &ly);
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                // Finger ids move up by one to stay clear of the mouse's 0: id 0 becomes 1, id
                // 1005 becomes 6.
                queue.Pointer({phase, {lx, kH - ly}, int(e.tfinger.fingerId % 1000) + 1});
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SetAppFocused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine_.SetAppFocused(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine_.SetAppPaused(true);
                        Prefs::Save();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        // SDL also sends this when a maximised window returns to normal size; the
                        // check keeps that from becoming a resume without a pause.
                        if (engine_.AppPaused()) engine_.SetAppPaused(false);
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return true;
}

// The hook comes before the tick so that what it changes is in place for this frame; presenting
// comes last because it draws the newest list.
void DesktopHost::Frame(double realDelta) {
    if (beforeFrame) beforeFrame();
    engine_.Tick(realDelta);
    Present();
}

void DesktopHost::Present() {
    if (RenderSystem* render = engine_.GetSubsystem<RenderSystem>()) drawer_->Draw(render->LastDrawList());
    SDL_RenderPresent(renderer_);
}

int DesktopHost::Run() {
    if (!ok_) return 1;
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (PumpEvents()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double delta = double(now - last) / frequency;
        // Moved on before the minimised check, so a long time spent minimised does not come back
        // as one huge step: the first delta after it is about the 50 ms of the delay.
        last = now;
        // While minimised nothing is drawn or advanced; the app is paused.
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
            SDL_Delay(50);
            continue;
        }
        // The game's vertical-sync setting; without sync, its target frame rate (60 by default).
        const bool wantSync = Time::VSyncCount() > 0;
        if (wantSync != syncApplied_) {
            SDL_RenderSetVSync(renderer_, wantSync ? 1 : 0);
            syncApplied_ = wantSync;
        }
        Frame(delta);
        const double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
        SDL_RendererInfo info;
        // Asks the renderer what it really does, since `syncApplied_` records only what was
        // requested.
        const bool synced = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        const double frame = 1.0 / (Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60);
        // With sync, presenting already waits. Without it, a frame at 60 a second has 16.67 ms;
        // after 4 ms of work the delay is 12 ms, the fraction cut off.
        if (!synced && spent < frame) SDL_Delay(Uint32((frame - spent) * 1000));
    }
    Prefs::Save();
    return 0;
}

bool DesktopHost::RunFrame(double frameTime) {
    if (!ok_ || !PumpEvents()) return false;
    Frame(frameTime);
    return true;
}

void DesktopHost::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

FramePixels DesktopHost::ReadFrame() {
    FramePixels frame;
    if (!ok_) return frame;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The letter-boxed layout area only, at its drawn size.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // The viewport is in layout pixels, so the scale turns it into output pixels. A 720 x 1600
    // layout in a 600 x 1000 output has scale 0.625 and viewport x = 120, which gives an area of
    // 450 x 1000 at x = 75.
    SDL_Rect area{int(std::lround(viewport.x * sx)), int(std::lround(viewport.y * sy)), int(std::lround(viewport.w * sx)),
                  int(std::lround(viewport.h * sy))};
    if (area.w <= 0 || area.h <= 0) area = {0, 0, w, h};
    // Reading happens before the next present: draw the frame again to be sure the back buffer holds it.
    if (RenderSystem* render = engine_.GetSubsystem<RenderSystem>()) drawer_->Draw(render->LastDrawList());
    // Switched off so that `area` means raw output pixels. The layout is put back before the
    // result is checked, so a failed read does not leave later frames unscaled.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    // Rows are packed without padding; `SavePng` relies on that when it takes the pitch as width *
    // 4.
    std::vector<uint8_t> pixels(size_t(area.w) * size_t(area.h) * 4);
    const bool read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4) == 0;
    SDL_RenderSetLogicalSize(renderer_, kW, kH);
    if (!read) {
        Log::Error(std::string("Could not read the frame back: ") + SDL_GetError());
        return frame;
    }
    frame.width = area.w;
    frame.height = area.h;
    frame.rgba = std::move(pixels);
    return frame;
}

void DesktopHost::SetIcon(const std::string& pngPath) {
    if (!window_) return;
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        Log::Warning("No window icon: " + pngPath + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SavePng(const FramePixels& frame, const std::string& path, std::string& error) {
    // The surface borrows the frame's bytes instead of copying them, so `frame` must stay alive
    // until it is freed. Saving only reads them, hence the const_cast.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.rgba.data()), frame.width,
                                                              frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) error = SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

bool DesktopHost::SaveScreenshot(const std::string& path) {
    FramePixels frame = ReadFrame();
    if (frame.Empty()) {
        Log::Error("Could not write the screenshot " + path + ": the frame could not be read");
        return false;
    }
    std::string error;
    const bool saved = SavePng(frame, path, error);
    if (!saved) Log::Error("Could not write the screenshot " + path + ": " + error);
    return saved;
}

}  // namespace engine
