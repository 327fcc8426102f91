/*
 * Turns distance shapes into anti-aliased pixels and resamples finished canvases into one another.
 * Fill does the shape work: Shadow and Stroke only derive another shape and hand it on. Fill, Draw
 * and DrawSprite walk a clipped box of destination pixels, work out a source colour and pass it
 * premultiplied to BlendPremultiplied, so later calls land on top of earlier ones. offset_ is read
 * by Fill alone; Draw and DrawSprite take plain canvas coordinates.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tools::artgen {

namespace {

// Distance is negative inside the shape. The crisp case is a ramp one pixel wide: -0.5 gives 1, 0
// gives 0.5, +0.5 gives 0. The soft case hands SmoothStep its edges in reverse, so with feather 8
// coverage rises from 0 at distance 4 to 1 at -4.
float Coverage(float distance, float feather) {
    if (feather <= 1.0f) return Clamp01(0.5f - distance);
    return SmoothStep(feather * 0.5f, -feather * 0.5f, distance);
}

}  // namespace

// The zero alpha is spelled out because a default Color is opaque black.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Color{0, 0, 0, 0}) {
    assert(width > 0 && height > 0);
}

void Canvas::BlendPremultiplied(std::size_t index, Color src) {
    Color& dst = pixels_[index];
    const float k = 1.0f - src.a;
    dst.r = src.r + dst.r * k;
    dst.g = src.g + dst.g * k;
    dst.b = src.b + dst.b * k;
    dst.a = src.a + dst.a * k;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity, float feather) {
    // The box is grown because a soft edge reaches feather / 2 outside the shape. Pixels beyond
    // that box are not visited, so shape bounds that are too tight cut the picture off.
    const Bounds b = shape.GetBounds().Moved(offset_).Grown(std::max(feather, 1.0f) + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Sampled at the pixel centre, with offset_ taken off so that shape and paint both see
            // the coordinates the art was laid out in.
            const Vec2 p = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - offset_;
            const float cov = Coverage(shape(p), feather);
            if (cov <= 0.0f) continue;
            const Color c = paint(p);
            const float a = Clamp01(c.a * cov * opacity);
            if (a <= 0.0f) continue;
            BlendPremultiplied(static_cast<std::size_t>(y * width_ + x), Color{c.r * a, c.g * a, c.b * a, a});
        }
    }
}

void Canvas::Shadow(const Shape& shape, Vec2 offset, float blur, Color color) {
    Fill(shape.Translate(offset), Paint(color), 1.0f, blur);
}

void Canvas::Stroke(const Shape& shape, float width, const Paint& paint, float opacity) {
    Fill(shape.Outline(width), paint, opacity);
}

void Canvas::Draw(const Canvas& source, Vec2 at, float scale, float opacity) {
    const int x0 = std::max(0, static_cast<int>(std::floor(at.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(at.y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(at.x + static_cast<float>(source.width_) * scale)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(at.y + static_cast<float>(source.height_) * scale)));
    auto sample = [&](int sx, int sy) {
        if (sx < 0 || sy < 0 || sx >= source.width_ || sy >= source.height_) return Color{0, 0, 0, 0};
        return source.pixels_[static_cast<std::size_t>(sy * source.width_ + sx)];
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Maps the destination pixel's centre back to source indices; scale must not be 0. At
            // scale 2 and at.x = 0, pixel 0 gives u = -0.25, so it mixes 25% of transparent column
            // -1 with 75% of column 0.
            const float u = (static_cast<float>(x) + 0.5f - at.x) / scale - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f - at.y) / scale - 0.5f;
            const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            const float fu = u - static_cast<float>(iu), fv = v - static_cast<float>(iv);
            const Color a = sample(iu, iv), b = sample(iu + 1, iv), c = sample(iu, iv + 1), d = sample(iu + 1, iv + 1);
            Color s = Color::Mix(Color::Mix(a, b, fu), Color::Mix(c, d, fu), fv);
            s = {s.r * opacity, s.g * opacity, s.b * opacity, s.a * opacity};
            if (s.a <= 0.0f) continue;
            BlendPremultiplied(static_cast<std::size_t>(y * width_ + x), s);
        }
    }
}

void Canvas::DrawSprite(const Canvas& source, Vec2 centre, float degrees, bool flipX, bool flipY, float scale) {
    // Half the scaled diagonal encloses the sprite at any angle: 128 x 128 at scale 1 gives about
    // 90.5.
    const float half =
        0.5f * std::sqrt(static_cast<float>(source.width_ * source.width_ + source.height_ * source.height_)) * scale;
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - half)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - half)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(centre.x + half)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(centre.y + half)));
    // Counter-clockwise on screen is a negative angle in picture coordinates (y down).
    const float rad = Radians(degrees);
    const Vec2 sc = source.Centre();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Runs the placement backwards, from canvas to source: undo the turn and the scale,
            // then the flips. Flipping before the turn is undone would mirror about the wrong
            // axes.
            Vec2 q = (Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - centre).Rotated(rad) *
                     (1.0f / scale);
            if (flipX) q.x = -q.x;
            if (flipY) q.y = -q.y;
            const float u = q.x + sc.x - 0.5f, v = q.y + sc.y - 0.5f;
            const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            const float fu = u - static_cast<float>(iu), fv = v - static_cast<float>(iv);
            auto at = [&](int sx, int sy) {
                if (sx < 0 || sy < 0 || sx >= source.width_ || sy >= source.height_) return Color{0, 0, 0, 0};
                return source.pixels_[static_cast<std::size_t>(sy * source.width_ + sx)];
            };
            const Color s = Color::Mix(Color::Mix(at(iu, iv), at(iu + 1, iv), fu),
                                       Color::Mix(at(iu, iv + 1), at(iu + 1, iv + 1), fu), fv);
            if (s.a <= 0.0f) continue;
            BlendPremultiplied(static_cast<std::size_t>(y * width_ + x), s);
        }
    }
}

void Canvas::Clear(Color color) {
    std::fill(pixels_.begin(), pixels_.end(), Color{color.r * color.a, color.g * color.a, color.b * color.a, color.a});
}

std::vector<unsigned char> Canvas::ToRgba8() const {
    std::vector<unsigned char> out(pixels_.size() * 4);
    auto q = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f)); };
    // Dividing by alpha undoes the premultiplying: red 0.25 at alpha 0.5 comes out as 128, 0, 0,
    // 128. The skip below also keeps a zero alpha out of the division.
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& p = pixels_[i];
        if (p.a <= 1e-5f) continue;  // fully transparent stays black, which keeps files small
        out[i * 4 + 0] = q(p.r / p.a);
        out[i * 4 + 1] = q(p.g / p.a);
        out[i * 4 + 2] = q(p.b / p.a);
        out[i * 4 + 3] = q(p.a);
    }
    return out;
}

}  // namespace tools::artgen
