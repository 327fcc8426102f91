#pragma once

#include <vector>

#include "tools/artgen/Color.h"
#include "tools/artgen/Paint.h"
#include "tools/artgen/Shape.h"

namespace tools::artgen {

/// An RGBA picture being painted: premultiplied float pixels, painted by shapes with
/// anti-aliased edges and composited source-over.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Centre() const { return {static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f}; }

    /// Paints `shape` with `paint`. `feather` is the width in pixels of the soft edge (1 = crisp
    /// anti-aliasing; larger values blur the edge, used for shadows and glows).
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f, float feather = 1.0f);
    /// Soft drop shadow of `shape`, moved by `offset` and blurred over `blur` pixels.
    void Shadow(const Shape& shape, Vec2 offset, float blur, Color color);
    /// Paints the outline band of `shape`, `width` pixels wide, half inside and half outside.
    void Stroke(const Shape& shape, float width, const Paint& paint, float opacity = 1.0f);
    /// Composites another canvas with its top-left corner at `at`, scaled by `scale` (bilinear).
    void Draw(const Canvas& source, Vec2 at, float scale = 1.0f, float opacity = 1.0f);
    /// Composites `source` centred at `centre` the way a sprite renderer shows it: mirrored by the
    /// flips first, then turned by `degrees` counter-clockwise on screen, scaled by `scale`.
    void DrawSprite(const Canvas& source, Vec2 centre, float degrees, bool flipX, bool flipY, float scale = 1.0f);
    /// Shifts everything drawn afterwards by `offset` pixels, so art laid out for one size can be
    /// drawn into a larger canvas with a margin.
    void SetOffset(Vec2 offset) { offset_ = offset; }
    /// Fills the whole canvas, replacing what was there.
    void Clear(Color color);

    /// Straight-alpha 8-bit RGBA rows, top row first.
    std::vector<unsigned char> ToRgba8() const;
    /// Premultiplied pixel, for tests of the painting itself.
    Color PremultipliedAt(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

private:
    void BlendPremultiplied(std::size_t index, Color src);

    int width_;
    int height_;
    std::vector<Color> pixels_;  // premultiplied
    Vec2 offset_{};
};

}  // namespace tools::artgen
