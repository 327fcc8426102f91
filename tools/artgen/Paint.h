#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "tools/artgen/Color.h"
#include "tools/artgen/Vec2.h"

namespace tools::artgen {

/// Colour as a function of the pixel position: solid colours, gradients or anything computed.
class Paint {
public:
    using Source = std::function<Color(Vec2)>;
    using Stops = std::vector<std::pair<float, Color>>;

    Paint(Color color) : source_([color](Vec2) { return color; }) {}  // NOLINT: a colour is a paint
    explicit Paint(Source source) : source_(std::move(source)) {}

    Color operator()(Vec2 p) const { return source_(p); }

    /// Gradient along the segment from `from` (t = 0) to `to` (t = 1), clamped outside it.
    static Paint Linear(Vec2 from, Vec2 to, Stops stops);
    /// Gradient by distance from `centre`, reaching t = 1 at `radius`.
    static Paint Radial(Vec2 centre, float radius, Stops stops);
    /// Looks `t` up in sorted stops, blending between neighbours.
    static Color Sample(const Stops& stops, float t);

private:
    Source source_;
};

}  // namespace tools::artgen
