/*
 * Builds boxes and circles with their axis-aligned bounds and tests them against each other,
 * points and rays. Penetration picks the test for the two kinds and returns a signed depth, on
 * which Overlap and ContainsPoint apply the same tolerance. Raycast works on its own, with an
 * exact solution per kind.
 */
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

/// Half the width of the box's shadow on the unit axis `n`.
float ProjectedRadius(const Shape2D& box, Vec2 n) {
    return box.half.x * std::fabs(Dot(box.axisX, n)) + box.half.y * std::fabs(Dot(box.AxisY(), n));
}

// Separating axis test: the overlap is measured along both axes of both boxes and the smallest
// wins, so one separating axis makes the result negative. Two upright boxes with half extents 1
// and centres 1.5 apart in x overlap by 0.5 in x and 2 in y, giving 0.5.
float BoxBox(const Shape2D& a, const Shape2D& b) {
    const Vec2 d = b.center - a.center;
    const Vec2 axes[4] = {a.axisX, a.AxisY(), b.axisX, b.AxisY()};
    float depth = std::numeric_limits<float>::infinity();
    for (Vec2 n : axes) depth = std::min(depth, ProjectedRadius(a, n) + ProjectedRadius(b, n) - std::fabs(Dot(d, n)));
    return depth;
}

float BoxCircle(const Shape2D& box, const Shape2D& circle) {
    const Vec2 d = circle.center - box.center;
    const float lx = Dot(d, box.axisX), ly = Dot(d, box.AxisY());
    const float inX = box.half.x - std::fabs(lx), inY = box.half.y - std::fabs(ly);
    // Centre inside the box: the way out is through the nearest edge, plus the radius.
    if (inX >= 0 && inY >= 0) return circle.radius + std::min(inX, inY);
    const float ox = std::max(-inX, 0.f), oy = std::max(-inY, 0.f);
    // Outside, the distance to the nearest point of the box counts. For half extents (2, 1) and a
    // circle of radius 1.5 at (3, 0), ox is 1 and oy 0, so the depth is 0.5.
    return circle.radius - std::sqrt(ox * ox + oy * oy);
}

}  // namespace

Shape2D Shape2D::Box(Vec2 center, Vec2 half, float degrees) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    const float r = degrees * kDegToRad;
    s.axisX = degrees == 0 ? Vec2{1, 0} : Vec2{std::cos(r), std::sin(r)};
    s.half = {std::fabs(half.x), std::fabs(half.y)};
    // Bounds of the turned box: half extents (2, 1) at 90 degrees give about (1, 2).
    const float ex = s.half.x * std::fabs(s.axisX.x) + s.half.y * std::fabs(s.axisX.y);
    const float ey = s.half.x * std::fabs(s.axisX.y) + s.half.y * std::fabs(s.axisX.x);
    s.boundsMin = {center.x - ex, center.y - ey};
    s.boundsMax = {center.x + ex, center.y + ey};
    return s;
}

Shape2D Shape2D::Circle(Vec2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::fabs(radius);
    s.boundsMin = {center.x - s.radius, center.y - s.radius};
    s.boundsMax = {center.x + s.radius, center.y + s.radius};
    return s;
}

// Only the centre is turned about the object's origin; the box takes `degrees` as its whole angle,
// so this shape must itself be unturned. Centre (1, 0) at 90 degrees and position (5, 5) lands at
// (5, 6).
Shape2D Shape2D::Placed(Vec2 position, float degrees) const {
    Vec2 c = position + center;
    if (degrees != 0) {
        const float r = degrees * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        c = {position.x + cs * center.x - sn * center.y, position.y + sn * center.x + cs * center.y};
    }
    return kind == Kind::Box ? Box(c, half, degrees) : Circle(c, radius);
}

float Shape2D::Penetration(const Shape2D& a, const Shape2D& b) {
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBox(a, b);
    if (a.kind == Kind::Box) return BoxCircle(a, b);
    if (b.kind == Kind::Box) return BoxCircle(b, a);
    return a.radius + b.radius - (b.center - a.center).Magnitude();
}

bool Shape2D::ContainsPoint(Vec2 p) const { return Penetration(*this, Circle(p, 0)) > kOverlapTolerance; }

std::optional<Shape2D::RayEntry> Shape2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    if (kind == Kind::Circle) {
        const Vec2 m = origin - center;
        // With a unit direction the hit solves t*t + 2*b*t + c = 0. From (-5, 0) along +x at a
        // circle of radius 2 around the origin, c = 21, b = -5 and disc = 4, so the nearer root is
        // t = 3.
        const float c = m.SqrMagnitude() - radius * radius;
        if (c < 0) return RayEntry{0, origin, -direction};
        const float b = Dot(m, direction);
        if (b >= 0) return std::nullopt;  // outside and heading away
        const float disc = b * b - c;
        if (disc <= 0) return std::nullopt;  // misses or grazes
        const float t = -b - std::sqrt(disc);
        if (t > maxDistance) return std::nullopt;
        const Vec2 point = origin + direction * t;
        return RayEntry{t, point, (point - center).Normalized()};
    }
    // Slabs in the box's own frame.
    const Vec2 ay = AxisY();
    const Vec2 m = origin - center;
    const float o[2] = {Dot(m, axisX), Dot(m, ay)};
    const float d[2] = {Dot(direction, axisX), Dot(direction, ay)};
    const float h[2] = {half.x, half.y};
    const Vec2 axis[2] = {axisX, ay};
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    Vec2 normal;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) >= h[i]) return std::nullopt;  // parallel, outside or along an edge
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        // A ray running against the axis meets the far side first.
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered decides the normal; on a tie at a corner the x axis keeps it.
        if (t1 > tEnter) {
            tEnter = t1;
            normal = d[i] > 0 ? -axis[i] : axis[i];
        }
        tExit = std::min(tExit, t2);
    }
    // The ray is inside the box only between the last entry and the first exit. An empty or
    // single-point span is a miss or a grazed corner, and an exit at or before 0 lies behind the
    // origin.
    if (tEnter >= tExit || tExit <= 0) return std::nullopt;
    if (tEnter < 0) return RayEntry{0, origin, -direction};
    if (tEnter > maxDistance) return std::nullopt;
    return RayEntry{tEnter, origin + direction * tEnter, normal};
}

}  // namespace engine
