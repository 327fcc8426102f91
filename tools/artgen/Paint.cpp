/*
 * Builds gradient paints as closures that turn a pixel position into a parameter t and leave
 * clamping and blending to Sample.
 */
#include "tools/artgen/Paint.h"

#include <cassert>

namespace tools::artgen {

Color Paint::Sample(const Stops& stops, float t) {
    assert(!stops.empty());
    if (t <= stops.front().first) return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            // The earlier tests put t past stop i - 1, so stops at 0.2 and 0.6 with t = 0.3 give f
            // = 0.25.
            const float span = stops[i].first - stops[i - 1].first;
            const float f = span > 0 ? (t - stops[i - 1].first) / span : 1.0f;
            return Color::Mix(stops[i - 1].second, stops[i].second, f);
        }
    }
    return stops.back().second;
}

Paint Paint::Linear(Vec2 from, Vec2 to, Stops stops) {
    const Vec2 d = to - from;
    const float len2 = d.Dot(d);
    return Paint(Source([=, s = std::move(stops)](Vec2 p) {
        // Equal ends give t = 0 instead of a division by zero.
        const float t = len2 > 0 ? (p - from).Dot(d) / len2 : 0.0f;
        return Sample(s, t);
    }));
}

Paint Paint::Radial(Vec2 centre, float radius, Stops stops) {
    return Paint(Source([=, s = std::move(stops)](Vec2 p) { return Sample(s, (p - centre).Length() / radius); }));
}

}  // namespace tools::artgen
