#pragma once
// Turns a frame's draw list into pixels with an SDL renderer (accelerated or software).
//
// World items go through the list's camera onto a logical 720 x 1600 canvas; canvas items are
// already in those pixels. Masks are taken as the rectangles their sprites cover (the game's masks
// are rectangles): items visible inside a mask are clipped to them, items visible outside to what
// is left of the canvas.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/CanvasPlacement.h"
#include "engine/render/DrawList.h"

namespace engine {

struct Sprite;

class SdlDrawListRenderer {
public:
    static constexpr int kCanvasWidth = CanvasPlacement::kWidth;
    static constexpr int kCanvasHeight = CanvasPlacement::kHeight;

    explicit SdlDrawListRenderer(SDL_Renderer* renderer);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    void Draw(const DrawList& list);

private:
    struct Quad {
        SDL_FRect rect;  // canvas pixels, SDL's top-left origin
        SDL_FPoint center;
        double angle;  // SDL's clockwise degrees
    };
    SDL_Texture* TextureFor(const Sprite& sprite);
    Quad Place(const DrawItem& item, const DrawList& list) const;
    void DrawSprite(const DrawItem& item, const DrawList& list);
    /// An item without a sprite: a plain quad in its colour (panels, shields, covers).
    void DrawPlainQuad(const DrawItem& item, const DrawList& list);
    void DrawText(const DrawItem& item, const DrawList& list);
    TTF_Font* FontFor(const std::string& text, const std::string& font, int pixelSize);
    void CollectMasks(const DrawList& list);
    void DrawClipped(const DrawItem& item, const DrawList& list);

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;  // by texture path
    std::set<SDL_Texture*> opaqueTextures_;         // every pixel fully opaque
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    struct TextKey {
        std::string text, font;
        int size;
        auto operator<=>(const TextKey&) const = default;
    };
    struct TextTexture {
        SDL_Texture* texture;
        int w, h;
        uint64_t lastUsed;
    };
    std::map<TextKey, TextTexture> texts_;
    uint64_t frame_ = 0;
    std::vector<SDL_Rect> maskRects_;     // inside: union of these
    std::vector<SDL_Rect> outsideRects_;  // the canvas minus the masks
};

}  // namespace engine
