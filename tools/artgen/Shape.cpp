/*
 * Builds 2D shapes as signed distance functions: a closure gives a negative value inside, zero on
 * the edge and a positive value outside, and a bounding box travels with it. Primitives create the
 * pair, while combining and moving operations wrap copies of their operands in a new closure, so
 * operands need not outlive the result. Operations that can enlarge or move a shape must adjust
 * the box too, as the closure tells nothing about extent. Some distances are exact, others only
 * estimates, notably for ellipses and uneven scaling.
 */
#include "tools/artgen/Shape.h"

#include <algorithm>
#include <cmath>

namespace tools::artgen {

Bounds Bounds::Union(const Bounds& a, const Bounds& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not overlap give an inverted result: x ranges 0..1 and 3..4 yield x0 = 3 and x1 =
// 1.
Bounds Bounds::Intersection(const Bounds& a, const Bounds& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape Shape::Circle(Vec2 centre, float radius) {
    return Shape([=](Vec2 p) { return (p - centre).Length() - radius; },
                 {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
}

Shape Shape::Ellipse(Vec2 centre, float radiusX, float radiusY) {
    const float rmin = std::min(radiusX, radiusY);
    return Shape(
        [=](Vec2 p) {
            const Vec2 q = p - centre;
            // Estimates the distance by dividing by the gradient length. It is zero exactly on the
            // outline, and with equal radii R it reduces to the circle distance, length minus R.
            const float k0 = std::sqrt((q.x / radiusX) * (q.x / radiusX) + (q.y / radiusY) * (q.y / radiusY));
            const float gx = q.x / (radiusX * radiusX), gy = q.y / (radiusY * radiusY);
            const float k1 = std::sqrt(gx * gx + gy * gy);
            // At the centre the gradient vanishes, so the distance to the nearest edge point is
            // returned directly.
            if (k1 < 1e-6f) return -rmin;
            return k0 * (k0 - 1.0f) / k1;
        },
        {centre.x - radiusX, centre.y - radiusY, centre.x + radiusX, centre.y + radiusY});
}

Shape Shape::RoundRect(Vec2 centre, Vec2 halfSize, float cornerRadius) {
    // The corner radius cannot exceed half of either side.
    const float r = std::min({cornerRadius, halfSize.x, halfSize.y});
    return Shape(
        [=](Vec2 p) {
            // fabs folds the point into one quadrant, measured from the centre of the corner arc.
            // For half size 50 x 20, r = 5 and a point 60 to the right, q is {15, -15} and the
            // result is 15 + 0 - 5 = 10.
            const float qx = std::fabs(p.x - centre.x) - halfSize.x + r;
            const float qy = std::fabs(p.y - centre.y) - halfSize.y + r;
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        {centre.x - halfSize.x, centre.y - halfSize.y, centre.x + halfSize.x, centre.y + halfSize.y});
}

// Expects x0 <= x1 and y0 <= y1, since the half sizes come from the differences.
Shape Shape::Rect(float x0, float y0, float x1, float y1) {
    return RoundRect({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, 0.0f);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float radius) {
    return Shape(
        [=](Vec2 p) {
            const Vec2 pa = p - a, ba = b - a;
            const float len2 = ba.Dot(ba);
            // Position of the closest point along the segment, 0 at a and 1 at b; equal ends make
            // the capsule a circle.
            const float h = len2 > 0 ? std::clamp(pa.Dot(ba) / len2, 0.0f, 1.0f) : 0.0f;
            return (pa - ba * h).Length() - radius;
        },
        Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.Grown(radius));
}

Shape Shape::TaperedCapsule(Vec2 a, float ra, Vec2 b, float rb) {
    return Shape(
        [=](Vec2 p) {
            // Exact distance to the convex hull of two circles (uneven capsule).
            const Vec2 pa = p - a, ba = b - a;
            const float h = ba.Dot(ba);
            if (h < 1e-6f) return pa.Length() - std::max(ra, rb);
            // Coordinates in units of the axis length: q.y runs from 0 at a to 1 at b, and q.x is
            // the sideways offset, mirrored to one side.
            Vec2 q{pa.Dot(Vec2{ba.y, -ba.x}) / h, pa.Dot(ba) / h};
            q.x = std::fabs(q.x);
            const float dr = ra - rb;
            const Vec2 c{std::sqrt(std::max(h - dr * dr, 0.0f)), dr};
            const float k = c.x * q.y - c.y * q.x;
            const float m = c.Dot(q);
            const float n = q.Dot(q);
            // k tells which part is nearest: below 0 the circle at a, above c.x the circle at b,
            // otherwise the straight side. With equal radii these limits are q.y = 0 and q.y = 1,
            // and m is the plain sideways distance.
            if (k < 0.0f) return std::sqrt(h * n) - ra;
            if (k > c.x) return std::sqrt(std::max(h * (n + 1.0f - 2.0f * q.y), 0.0f)) - rb;
            return m - ra;
        },
        Bounds::Union(Bounds{a.x - ra, a.y - ra, a.x + ra, a.y + ra}, Bounds{b.x - rb, b.y - rb, b.x + rb, b.y + rb}));
}

Shape Shape::Polygon(std::vector<Vec2> points) {
    Bounds bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec2& v : points) {
        bounds.x0 = std::min(bounds.x0, v.x);
        bounds.y0 = std::min(bounds.y0, v.y);
        bounds.x1 = std::max(bounds.x1, v.x);
        bounds.y1 = std::max(bounds.y1, v.y);
    }
    return Shape(
        [pts = std::move(points)](Vec2 p) {
            const std::size_t n = pts.size();
            float d = (p - pts[0]).Dot(p - pts[0]);
            bool inside = false;
            // j trails i by one, starting at the last point, so the closing edge is included.
            // Squared distances are compared and the root is taken once at the end.
            for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                const Vec2 e = pts[j] - pts[i];
                const Vec2 w = p - pts[i];
                const float h = std::clamp(w.Dot(e) / e.Dot(e), 0.0f, 1.0f);
                const Vec2 b = w - e * h;
                d = std::min(d, b.Dot(b));
                // Each edge crossing the horizontal line through p on one side of it flips inside.
                // Pairing >= with < counts a vertex lying on that line only once.
                const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
            }
            return (inside ? -1.0f : 1.0f) * std::sqrt(d);
        },
        bounds);
}

Shape Shape::Arc(Vec2 centre, float radius, float halfThickness, float startDeg, float endDeg) {
    const float mid = Radians((startDeg + endDeg) * 0.5f);
    const float half = Radians(std::fabs(endDeg - startDeg) * 0.5f);
    const float cs = std::cos(half), sn = std::sin(half);
    return Shape(
        [=](Vec2 p) {
            // Turns the middle of the arc onto the +x axis and mirrors the lower half up, so a
            // single end cap needs testing.
            Vec2 q = (p - centre).Rotated(-mid);
            q.y = std::fabs(q.y);
            if (half >= kPi) return std::fabs(q.Length() - radius) - halfThickness;
            // Beyond the end angle the distance runs to the round cap's centre. For 0 to 90
            // degrees half is 45, so this applies where q.y > q.x.
            if (q.y * cs > q.x * sn) return (q - Vec2{cs, sn} * radius).Length() - halfThickness;
            return std::fabs(q.Length() - radius) - halfThickness;
        },
        Bounds{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}.Grown(halfThickness));
}

Shape Shape::Ring(Vec2 centre, float radius, float halfThickness) {
    return Shape(
        [=](Vec2 p) { return std::fabs((p - centre).Length() - radius) - halfThickness; },
        Bounds{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}.Grown(halfThickness));
}

Shape Shape::Star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotationDeg) {
    std::vector<Vec2> pts;
    // Outer and inner vertices alternate, 180 / points degrees apart: 36 degrees for five points.
    for (int i = 0; i < points * 2; ++i) {
        const float a = Radians(rotationDeg) + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return Polygon(std::move(pts));
}

Shape Shape::HalfPlane(Vec2 point, Vec2 inward) {
    const Vec2 n = inward.Normalized();
    // Negative on the side inward points to. The region has no finite extent, so it takes the
    // default box.
    return Shape([=](Vec2 p) { return -(p - point).Dot(n); }, Bounds{});
}

Shape Shape::Union(const Shape& other) const {
    return Shape([a = *this, b = other](Vec2 p) { return std::min(a(p), b(p)); },
                 Bounds::Union(bounds_, other.bounds_));
}

Shape Shape::SmoothUnion(const Shape& other, float k) const {
    return Shape(
        [a = *this, b = other, k](Vec2 p) {
            const float d1 = a(p), d2 = b(p);
            // Blends only where the two distances differ by less than k, which must be positive;
            // elsewhere this is the plain minimum. The bulge is deepest at d1 = d2, where it is k
            // / 4: 2 px for k = 8, the amount the box grows by.
            const float h = std::clamp(0.5f + 0.5f * (d2 - d1) / k, 0.0f, 1.0f);
            return d2 + (d1 - d2) * h - k * h * (1.0f - h);
        },
        Bounds::Union(bounds_, other.bounds_).Grown(k * 0.25f));
}

Shape Shape::Intersect(const Shape& other) const {
    return Shape([a = *this, b = other](Vec2 p) { return std::max(a(p), b(p)); },
                 Bounds::Intersection(bounds_, other.bounds_));
}

Shape Shape::Subtract(const Shape& other) const {
    // Negating b turns it inside out. Cutting away cannot enlarge the shape, so the box stays as
    // it was.
    return Shape([a = *this, b = other](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_);
}

Shape Shape::Inflate(float by) const {
    // A negative amount shrinks the shape but leaves the box unchanged, which still covers it.
    return Shape([a = *this, by](Vec2 p) { return a(p) - by; }, bounds_.Grown(std::max(by, 0.0f)));
}

Shape Shape::Outline(float width) const {
    // The line is centred on the old edge: width 6 reaches 3 to each side and leaves the interior
    // empty.
    return Shape([a = *this, w = width * 0.5f](Vec2 p) { return std::fabs(a(p)) - w; }, bounds_.Grown(width * 0.5f));
}

Shape Shape::Translate(Vec2 offset) const {
    return Shape([a = *this, offset](Vec2 p) { return a(p - offset); }, bounds_.Moved(offset));
}

Shape Shape::Rotate(Vec2 pivot, float degrees) const {
    const float rad = Radians(degrees);
    // Rotated bounds: the box around the rotated corners of the old box.
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    const Vec2 corners[4] = {
        {bounds_.x0, bounds_.y0}, {bounds_.x1, bounds_.y0}, {bounds_.x0, bounds_.y1}, {bounds_.x1, bounds_.y1}};
    for (const Vec2& c : corners) {
        const Vec2 r = pivot + (c - pivot).Rotated(rad);
        b.x0 = std::min(b.x0, r.x);
        b.y0 = std::min(b.y0, r.y);
        b.x1 = std::max(b.x1, r.x);
        b.y1 = std::max(b.y1, r.y);
    }
    // Rotating the corners of an unbounded box has no useful meaning, so the default box is
    // restored.
    if (bounds_.x1 - bounds_.x0 > 1e8f) b = Bounds{};
    // The shape turns by rad because the sampled point is turned back by the same angle.
    return Shape([a = *this, pivot, rad](Vec2 p) { return a(pivot + (p - pivot).Rotated(-rad)); }, b);
}

Shape Shape::Scale(Vec2 pivot, float sx, float sy) const {
    // Uneven scaling distorts distances; multiplying by the smaller factor avoids overstating an
    // exact one. Neither factor may be 0, as the point is divided by both.
    const float m = std::min(std::fabs(sx), std::fabs(sy));
    Bounds b{pivot.x + (bounds_.x0 - pivot.x) * sx, pivot.y + (bounds_.y0 - pivot.y) * sy,
             pivot.x + (bounds_.x1 - pivot.x) * sx, pivot.y + (bounds_.y1 - pivot.y) * sy};
    // A negative factor mirrors the shape and swaps the box edges, so they are put back in order.
    if (b.x0 > b.x1) std::swap(b.x0, b.x1);
    if (b.y0 > b.y1) std::swap(b.y0, b.y1);
    if (bounds_.x1 - bounds_.x0 > 1e8f) b = Bounds{};
    return Shape(
        [a = *this, pivot, sx, sy, m](Vec2 p) {
            return a(pivot + Vec2{(p.x - pivot.x) / sx, (p.y - pivot.y) / sy}) * m;
        },
        b);
}

}  // namespace tools::artgen
