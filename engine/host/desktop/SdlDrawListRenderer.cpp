/*
 * Draws one `DrawList` through SDL: it clears to the camera's colour, turns the mask items into
 * clip rectangles, then draws the other items in list order, so later ones cover earlier ones.
 * Sprite textures and fonts are loaded on first use and kept until destruction, while rendered
 * texts are dropped after a stretch without use. The textures belong to the renderer passed in, so
 * this object has to be destroyed before that renderer. Colour, alpha and blend settings stay on a
 * shared texture between draws, which is why they are set again for each item.
 */
#include "engine/host/desktop/SdlDrawListRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/host/desktop/TtfTextMeasurer.h"
#include "engine/render/CanvasPlacement.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

namespace {

/// Removes `cut` from every rectangle of `rects` (each piece splits into up to four).
std::vector<SDL_Rect> Subtract(const std::vector<SDL_Rect>& rects, const SDL_Rect& cut) {
    std::vector<SDL_Rect> out;
    for (const SDL_Rect& r : rects) {
        SDL_Rect overlap;
        if (!SDL_IntersectRect(&r, &cut, &overlap)) {
            out.push_back(r);
            continue;
        }
        // The strips above and below take the full width, those at the sides only the height of
        // the overlap, so pieces never overlap and a translucent sprite is not blended twice.
        // Cutting {20, 30, 40, 50} from {0, 0, 100, 100} leaves {0, 0, 100, 30}, {0, 80, 100, 20},
        // {0, 30, 20, 50} and {60, 30, 40, 50}.
        if (overlap.y > r.y) out.push_back({r.x, r.y, r.w, overlap.y - r.y});
        const int bottom = overlap.y + overlap.h;
        if (bottom < r.y + r.h) out.push_back({r.x, bottom, r.w, r.y + r.h - bottom});
        if (overlap.x > r.x) out.push_back({r.x, overlap.y, overlap.x - r.x, overlap.h});
        const int right = overlap.x + overlap.w;
        if (right < r.x + r.w) out.push_back({right, overlap.y, r.x + r.w - right, overlap.h});
    }
    return out;
}

// Expects RGBA32, where alpha is the fourth byte of a pixel. Rows are stepped by `pitch`, since
// SDL may pad them.
bool IsOpaque(const SDL_Surface& s) {
    const auto* bytes = static_cast<const uint8_t*>(s.pixels);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (bytes[y * s.pitch + x * 4 + 3] != 255) return false;
    return true;
}

/// Gives fully transparent pixels next to drawn ones the average colour of those neighbours (their
/// alpha stays 0). Filtering then blends an edge with its own colour instead of the black that
/// transparent pixels usually hold, which would leave a dark seam where two pieces meet.
void BleedEdgeColours(SDL_Surface& s, int passes) {
    auto* bytes = static_cast<uint8_t*>(s.pixels);
    // Kept apart from alpha, because a coloured pixel still has alpha 0 and the next pass must
    // count it as a source.
    std::vector<uint8_t> filled(size_t(s.w) * size_t(s.h));
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) filled[size_t(y) * s.w + x] = bytes[y * s.pitch + x * 4 + 3] > 0;
    std::vector<std::pair<int, int>> grown;
    for (int pass = 0; pass < passes; ++pass) {
        grown.clear();
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                if (filled[size_t(y) * s.w + x]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= s.w || ny >= s.h || !filled[size_t(ny) * s.w + nx]) continue;
                        const uint8_t* p = bytes + ny * s.pitch + nx * 4;
                        r += p[0];
                        g += p[1];
                        b += p[2];
                        ++n;
                    }
                // No coloured neighbour yet; a later pass may reach this pixel, as each pass grows
                // the border by one pixel.
                if (n == 0) continue;
                uint8_t* p = bytes + y * s.pitch + x * 4;
                // A plain average in whole numbers: neighbours with red 200 and 101 give 150.
                p[0] = uint8_t(r / n);
                p[1] = uint8_t(g / n);
                p[2] = uint8_t(b / n);
                grown.emplace_back(x, y);
            }
        // Marked only after the whole scan. Marking at once would let new colours feed the pixels
        // to their right and below within the same pass and smear them that way.
        for (auto [x, y] : grown) filled[size_t(y) * s.w + x] = 1;
    }
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

// Null textures and fonts are remembered load failures, so they are skipped.
SdlDrawListRenderer::~SdlDrawListRenderer() {
    for (auto& [path, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// The entry is made before loading, so a failed file stays in the map as null: it is logged once
// and not read from disk again every frame.
SDL_Texture* SdlDrawListRenderer::TextureFor(const Sprite& sprite) {
    auto [it, inserted] = textures_.try_emplace(sprite.texturePath, nullptr);
    if (inserted) {
        SDL_Surface* loaded = IMG_Load(sprite.texturePath.c_str());
        // One fixed byte order, because the two pixel helpers index the channels directly.
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        bool opaque = false;
        if (rgba) {
            opaque = IsOpaque(*rgba);
            if (!opaque) BleedEdgeColours(*rgba, 2);
            it->second = SDL_CreateTextureFromSurface(renderer_, rgba);
            SDL_FreeSurface(rgba);
        }
        if (!it->second)
            Log::Error("Could not load the texture " + sprite.texturePath + " of sprite " + sprite.name + ": " +
                       (rgba ? SDL_GetError() : IMG_GetError()));
        else
            SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_BLEND);
        // The pointer can serve as the key because sprite textures live until the destructor.
        if (it->second && opaque) opaqueTextures_.insert(it->second);
    }
    return it->second;
}

// `center` counts from the quad's own top-left corner, as SDL's rotation calls expect, not from
// the canvas.
SdlDrawListRenderer::Quad SdlDrawListRenderer::Place(const DrawItem& item, const DrawList& list) const {
    const CanvasQuad q = CanvasPlacement::Place(item, list.camera);
    return {{q.left, q.top, q.width, q.height}, {q.pivotX, q.pivotY}, q.angleDeg};
}

void SdlDrawListRenderer::DrawPlainQuad(const DrawItem& item, const DrawList& list) {
    const Uint8 alpha = Uint8(std::clamp(item.color.a, 0.f, 1.f) * 255);
    // Also catches alphas that truncate to zero, such as 0.003 * 255 = 0.765.
    if (alpha == 0) return;
    Quad q = Place(item, list);
    // A partial fill keeps the left part: 0.25 of a 200 wide quad is 50 wide. `center` is not
    // changed, so a turned bar still turns about the full quad's pivot.
    q.rect.w *= std::clamp(item.fillAmount, 0.f, 1.f);
    const SDL_Color c{Uint8(item.color.r * 255), Uint8(item.color.g * 255), Uint8(item.color.b * 255), alpha};
    // The corners turned about the quad's centre, as SDL_RenderCopyEx turns a texture.
    const double a = q.angle * M_PI / 180;
    const float cs = float(std::cos(a)), sn = float(std::sin(a));
    const float cx = q.rect.x + q.center.x, cy = q.rect.y + q.center.y;
    // With y pointing down, a positive angle turns clockwise: at 90 degrees an offset of (10, 0)
    // becomes (0, 10), straight below the pivot.
    auto corner = [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return SDL_Vertex{{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs}, c, {0, 0}};
    };
    const SDL_Vertex v[4] = {corner(q.rect.x, q.rect.y), corner(q.rect.x + q.rect.w, q.rect.y),
                             corner(q.rect.x + q.rect.w, q.rect.y + q.rect.h), corner(q.rect.x, q.rect.y + q.rect.h)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // Geometry without a texture takes the renderer's blend mode, so the alpha in the vertices
    // depends on this.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

// The cases are tried in order: no sprite name gives a plain quad, an unknown sprite or failed
// texture draws nothing, then a partial fill, then a whole picture, and nine slices only for an
// unturned item.
void SdlDrawListRenderer::DrawSprite(const DrawItem& item, const DrawList& list) {
    if (item.sprite.empty()) {
        DrawPlainQuad(item, list);
        return;
    }
    auto sprite = SpriteCatalog::Find(item.sprite);
    if (!sprite || sprite->texturePath.empty()) return;
    SDL_Texture* texture = TextureFor(*sprite);
    if (!texture) return;
    // Needed to turn the sprite's bottom-based y into SDL's: in a texture 256 high, a sprite at y
    // = 16 with height 64 starts at 256 - 16 - 64 = 176.
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &textureHeight);
    SDL_SetTextureColorMod(texture, Uint8(item.color.r * 255), Uint8(item.color.g * 255), Uint8(item.color.b * 255));
    const Uint8 alpha = Uint8(std::clamp(item.color.a, 0.f, 1.f) * 255);
    SDL_SetTextureAlphaMod(texture, alpha);
    const Quad q = Place(item, list);
    // An opaque picture drawn unturned and untinted in alpha replaces what is below: a plain copy.
    const bool copy = alpha == 255 && q.angle == 0 && opaqueTextures_.contains(texture);
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The sprite's rect counts from the texture's bottom; SDL's from its top.
    SDL_Rect src{int(sprite->rect.x), int(textureHeight - sprite->rect.y - sprite->rect.height), int(sprite->rect.width),
                 int(sprite->rect.height)};
    const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    const bool sliced = item.sliceLeft + item.sliceRight + item.sliceTop + item.sliceBottom > 0;
    if (item.fillAmount < 1) {
        // Source and target are cut by the same share, so the picture is uncovered rather than
        // squeezed: at 0.3, 100 source pixels become 30 and a width of 200 becomes 60.
        const float f = std::clamp(item.fillAmount, 0.f, 1.f);
        src.w = int(src.w * f);
        SDL_FRect dst = q.rect;
        dst.w *= f;
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    if (!sliced || q.angle != 0) {
        SDL_RenderCopyExF(renderer_, texture, &src, &q.rect, q.angle, &q.center, SDL_RendererFlip(flip));
        return;
    }
    // Nine slices: corners keep their size, edges and the middle stretch.
    const float l = item.sliceLeft, r = item.sliceRight, t = item.sliceTop, b = item.sliceBottom;
    // Cut positions in the source, matched by `dx` and `dy` on the canvas. With borders of 20, a
    // 90 wide sprite drawn 300 wide maps columns of 20, 50 and 20 to 20, 260 and 20.
    const float xs[4] = {0, l, float(src.w) - r, float(src.w)};
    const float ys[4] = {0, t, float(src.h) - b, float(src.h)};
    const float dx[4] = {q.rect.x, q.rect.x + l, q.rect.x + q.rect.w - r, q.rect.x + q.rect.w};
    const float dy[4] = {q.rect.y, q.rect.y + t, q.rect.y + q.rect.h - b, q.rect.y + q.rect.h};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SDL_Rect s{src.x + int(xs[i]), src.y + int(ys[j]), int(xs[i + 1] - xs[i]), int(ys[j + 1] - ys[j])};
            SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // A border of 0 gives empty pieces, and a target narrower than its borders a negative
            // middle (30 - 20 - 20 = -10); both are skipped.
            if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopyF(renderer_, texture, &s, &d);
        }
}

// The text takes part in choosing the font file, so one font name can lead to several entries. A
// font that fails to open is kept as null and logged once.
TTF_Font* SdlDrawListRenderer::FontFor(const std::string& text, const std::string& font, int pixelSize) {
    const std::string path = TtfTextMeasurer::FontPathFor(text, font);
    auto [it, inserted] = fonts_.try_emplace({path, pixelSize}, nullptr);
    if (inserted) {
        it->second = TTF_OpenFont(path.c_str(), pixelSize);
        if (!it->second) Log::Error("Could not open the font " + path + ": " + TTF_GetError());
    }
    return it->second;
}

void SdlDrawListRenderer::DrawText(const DrawItem& item, const DrawList& list) {
    if (item.text.empty()) return;
    // The size is part of both cache keys, so rounding lets nearby sizes share an entry: 23.6 and
    // 24.2 both use 24. The lower bound keeps a tiny size from reaching 0.
    const int size = std::max(1, int(std::lround(item.fontSize)));
    TextKey key{item.text, item.font, size};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = FontFor(item.text, item.font, size);
        if (!f) return;
        // Lines split at '\n' keep the text's alignment among themselves.
        SDL_Surface* surface = nullptr;
        if (item.text.find('\n') == std::string::npos) {
            // Rendered in white so that the colour modulation below gives the exact item colour,
            // and one texture serves the same text in different colours.
            surface = TTF_RenderUTF8_Blended(f, item.text.c_str(), SDL_Color{255, 255, 255, 255});
        } else {
            TTF_SetFontWrappedAlign(f, item.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                       : item.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_LEFT);
            // A wrap width of 0 breaks lines only at newlines.
            surface = TTF_RenderUTF8_Blended_Wrapped(f, item.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        }
        if (!surface) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        it = texts_.emplace(key, TextTexture{texture, surface->w, surface->h, frame_}).first;
        SDL_FreeSurface(surface);
    }
    TextTexture& t = it->second;
    // Stamped on every draw; the clean-up at the end of `Draw` goes by this number.
    t.lastUsed = frame_;
    SDL_SetTextureColorMod(t.texture, Uint8(item.color.r * 255), Uint8(item.color.g * 255), Uint8(item.color.b * 255));
    SDL_SetTextureAlphaMod(t.texture, Uint8(std::clamp(item.color.a, 0.f, 1.f) * 255));
    const Quad q = Place(item, list);
    // The text sits in the item's box by its alignment, centred vertically.
    float x = q.rect.x;
    // A 120 wide text in a 300 wide box moves right by 90 when centred and by 180 when
    // right-aligned. A text wider than the box gets a negative shift and sticks out.
    if (item.align == TextAlign::Center) x += (q.rect.w - t.w) / 2;
    if (item.align == TextAlign::Right) x += q.rect.w - t.w;
    SDL_FRect dst{x, q.rect.y + (q.rect.h - t.h) / 2, float(t.w), float(t.h)};
    SDL_RenderCopyExF(renderer_, t.texture, nullptr, &dst, q.angle, nullptr, SDL_FLIP_NONE);
}

// Runs before anything is drawn, so a mask also affects items that come earlier in the list. With
// no masks, inside items are not drawn at all and outside items get the whole canvas.
void SdlDrawListRenderer::CollectMasks(const DrawList& list) {
    maskRects_.clear();
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawKind::Mask) continue;
        const Quad q = Place(item, list);
        // Positions round down and sizes up: x = 10.6 with width 20.2 becomes 10 and 21.
        maskRects_.push_back({int(std::floor(q.rect.x)), int(std::floor(q.rect.y)), int(std::ceil(q.rect.w)),
                              int(std::ceil(q.rect.h))});
    }
    outsideRects_ = {SDL_Rect{0, 0, kCanvasWidth, kCanvasHeight}};
    for (const SDL_Rect& m : maskRects_) outsideRects_ = Subtract(outsideRects_, m);
}

// SDL has a single clip rectangle, so the sprite is drawn once for each piece of the region. The
// clip is lifted afterwards, or it would cut the items that follow.
void SdlDrawListRenderer::DrawClipped(const DrawItem& item, const DrawList& list) {
    const auto& clips = item.mask == MaskInteraction::VisibleInsideMask ? maskRects_ : outsideRects_;
    for (const SDL_Rect& clip : clips) {
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawSprite(item, list);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlDrawListRenderer::Draw(const DrawList& list) {
    ++frame_;
    const Color c = list.camera.clearColor;
    SDL_SetRenderDrawColor(renderer_, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), 255);
    SDL_RenderClear(renderer_);
    CollectMasks(list);
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawKind::Mask: break;
            case DrawKind::Text: DrawText(item, list); break;
            case DrawKind::Sprite:
                if (item.mask == MaskInteraction::None)
                    DrawSprite(item, list);
                else
                    DrawClipped(item, list);
                break;
        }
    }
    // Text textures not drawn for a while go, so changing numbers do not pile up.
    std::erase_if(texts_, [this](auto& kv) {
        // Counts calls of `Draw`, not time: a text last drawn in call 500 goes in call 620, about
        // two seconds at 60 frames a second. The map holds raw pointers, so the texture is
        // destroyed before its entry.
        if (frame_ - kv.second.lastUsed < 120) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

}  // namespace engine
