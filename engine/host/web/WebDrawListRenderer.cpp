/*
 * Draws a frame's draw list on the browser's canvas. Draw collects the mask rectangles first, then
 * goes through the items in list order and hands each to DrawText or DrawSprite, which place it
 * with CanvasPlacement and call the browser. Textures load on first use, and a sprite is left out
 * of the frame until its texture has a height. Everything must happen between the canvas's begin
 * and end calls.
 */
#include "engine/host/web/WebDrawListRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/host/web/WebBrowser.h"
#include "engine/render/CanvasPlacement.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

int WebDrawListRenderer::TextureFor(const std::string& path) {
    // The map's size before the insertion becomes the id, so paths are numbered 0, 1, 2 in order
    // of first use. A known path keeps its id and is not loaded again.
    auto [it, inserted] = textures_.try_emplace(path, int(textures_.size()));
    if (inserted) burrowfig_texture_load(it->second, path.c_str());
    return it->second;
}

void WebDrawListRenderer::DrawPlainQuad(const DrawItem& item, const DrawList& list) {
    const float a = std::clamp(item.color.a, 0.f, 1.f);
    if (a <= 0) return;
    const CanvasQuad q = CanvasPlacement::Place(item, list.camera);
    // The fill shortens the quad from its right end: 200 pixels at 0.25 become 50. The pivot stays
    // that of the full quad, so a rotated bar keeps its place as it fills.
    burrowfig_canvas_rect(q.left, q.top, q.width * std::clamp(item.fillAmount, 0.f, 1.f), q.height, q.pivotX, q.pivotY,
                          q.angleDeg, std::clamp(item.color.r, 0.f, 1.f), std::clamp(item.color.g, 0.f, 1.f),
                          std::clamp(item.color.b, 0.f, 1.f), a);
}

void WebDrawListRenderer::DrawSprite(const DrawItem& item, const DrawList& list) {
    if (item.sprite.empty()) {
        DrawPlainQuad(item, list);
        return;
    }
    auto sprite = SpriteCatalog::Find(item.sprite);
    // An unknown sprite, or one without a texture, draws nothing.
    if (!sprite || sprite->texturePath.empty()) return;
    // This comes before the height check because it is what starts the load; later frames find the
    // texture decoded.
    const int texture = TextureFor(sprite->texturePath);
    const int textureHeight = burrowfig_texture_height(texture);
    if (textureHeight == 0) return;  // still decoding
    const CanvasQuad q = CanvasPlacement::Place(item, list.camera);
    const float r = std::clamp(item.color.r, 0.f, 1.f), g = std::clamp(item.color.g, 0.f, 1.f),
                b = std::clamp(item.color.b, 0.f, 1.f), a = std::clamp(item.color.a, 0.f, 1.f);
    if (a <= 0) return;
    // The sprite's rect counts from the texture's bottom; the canvas's from its top.
    float sx = sprite->rect.x, sy = float(textureHeight) - sprite->rect.y - sprite->rect.height;
    float sw = sprite->rect.width, sh = sprite->rect.height;
    auto image = [&](float srcX, float srcY, float srcW, float srcH, float left, float top, float w, float h) {
        burrowfig_canvas_image(texture, srcX, srcY, srcW, srcH, left, top, w, h, q.pivotX, q.pivotY, q.angleDeg,
                               item.flipX, item.flipY, r, g, b, a);
    };
    if (item.fillAmount < 1) {
        // Source and target are cut by the same fraction, so the picture is cropped rather than
        // squeezed. The source width is kept to whole pixels: 33 at 0.5 gives 16. A partly filled
        // sprite returns here and is never sliced.
        const float f = std::clamp(item.fillAmount, 0.f, 1.f);
        image(sx, sy, std::floor(sw * f), sh, q.left, q.top, q.width * f, q.height);
        return;
    }
    const bool sliced = item.sliceLeft + item.sliceRight + item.sliceTop + item.sliceBottom > 0;
    // Only upright sprites are sliced; a rotated one is stretched as a whole.
    if (!sliced || q.angleDeg != 0) {
        image(sx, sy, sw, sh, q.left, q.top, q.width, q.height);
        return;
    }
    // Nine slices: corners keep their size, edges and the middle stretch.
    const float l = item.sliceLeft, rt = item.sliceRight, t = item.sliceTop, bm = item.sliceBottom;
    // The cuts in the source and on the canvas pair up by index. A sprite 30 wide with borders of
    // 10, drawn 100 wide, has source columns of 10, 10 and 10 and canvas columns of 10, 80 and 10.
    const float xs[4] = {0, l, sw - rt, sw};
    const float ys[4] = {0, t, sh - bm, sh};
    const float dx[4] = {q.left, q.left + l, q.left + q.width - rt, q.left + q.width};
    const float dy[4] = {q.top, q.top + t, q.top + q.height - bm, q.top + q.height};
    // Cells without a positive size on both sides are skipped, such as the left column when
    // `sliceLeft` is 0.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j] && dx[i + 1] > dx[i] && dy[j + 1] > dy[j])
                image(sx + xs[i], sy + ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j], dx[i], dy[j], dx[i + 1] - dx[i],
                      dy[j + 1] - dy[j]);
}

void WebDrawListRenderer::DrawText(const DrawItem& item, const DrawList& list) {
    if (item.text.empty()) return;
    const CanvasQuad q = CanvasPlacement::Place(item, list.camera);
    const int align = item.align == TextAlign::Left ? 0 : item.align == TextAlign::Right ? 2 : 1;
    // The size is rounded to whole pixels and kept at 1 or more: 13.6 becomes 14, and 0.3 becomes
    // 1.
    burrowfig_canvas_text(item.text.c_str(), std::max(1.f, std::round(item.fontSize)), q.left, q.top, q.width, q.height,
                          align, q.angleDeg, item.color.r, item.color.g, item.color.b,
                          std::clamp(item.color.a, 0.f, 1.f));
}

void WebDrawListRenderer::Draw(const DrawList& list) {
    const Color c = list.camera.clearColor;
    burrowfig_canvas_begin(int(c.r * 255), int(c.g * 255), int(c.b * 255));
    masks_.clear();
    // Masks are gathered in a pass of their own, so a mask also affects sprites that come before
    // it in the list.
    for (const DrawItem& item : list.items)
        if (item.kind == DrawKind::Mask) {
            const CanvasQuad q = CanvasPlacement::Place(item, list.camera);
            // Each mask adds four floats, the layout the browser's clip call reads; the quad's
            // angle is not passed on.
            masks_.insert(masks_.end(),
                          {std::floor(q.left), std::floor(q.top), std::ceil(q.width), std::ceil(q.height)});
        }
    const int maskCount = int(masks_.size() / 4);
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawKind::Mask: break;
            case DrawKind::Text: DrawText(item, list); break;
            case DrawKind::Sprite:
                if (item.mask == MaskInteraction::None) {
                    DrawSprite(item, list);
                    break;
                }
                // The clip covers this one sprite. DrawSprite's early returns all come back here,
                // so the unclip always follows and later items are drawn unclipped.
                burrowfig_canvas_clip(masks_.data(), maskCount, item.mask == MaskInteraction::VisibleOutsideMask);
                DrawSprite(item, list);
                burrowfig_canvas_unclip();
                break;
        }
    }
    burrowfig_canvas_end();
}

}  // namespace engine
