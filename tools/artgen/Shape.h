#pragma once

#include <functional>
#include <vector>

#include "tools/artgen/Vec2.h"

namespace tools::artgen {

/// Axis-aligned pixel rectangle that contains every point where a shape can be inside or near its edge.
struct Bounds {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;

    Bounds Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    Bounds Moved(Vec2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
    static Bounds Union(const Bounds& a, const Bounds& b);
    static Bounds Intersection(const Bounds& a, const Bounds& b);
};

/// A filled 2D region given by its signed distance in pixels (negative inside, positive outside).
/// Shapes are values: combinators return new shapes and keep the operands alive by copy.
class Shape {
public:
    using Distance = std::function<float(Vec2)>;

    Shape(Distance distance, Bounds bounds) : distance_(std::move(distance)), bounds_(bounds) {}

    float operator()(Vec2 p) const { return distance_(p); }
    const Bounds& GetBounds() const { return bounds_; }

    static Shape Circle(Vec2 centre, float radius);
    /// Approximate distance; good for anti-aliasing while the axes differ by less than about 3:1.
    static Shape Ellipse(Vec2 centre, float radiusX, float radiusY);
    static Shape RoundRect(Vec2 centre, Vec2 halfSize, float cornerRadius);
    /// Rectangle given by its corners, with square corners.
    static Shape Rect(float x0, float y0, float x1, float y1);
    static Shape Capsule(Vec2 a, Vec2 b, float radius);
    /// Capsule whose radius changes linearly from `ra` at `a` to `rb` at `b`.
    static Shape TaperedCapsule(Vec2 a, float ra, Vec2 b, float rb);
    /// Simple polygon (either winding), exact distance.
    static Shape Polygon(std::vector<Vec2> points);
    /// Arc of a circle with round caps; angles in degrees, clockwise on screen from +x.
    static Shape Arc(Vec2 centre, float radius, float halfThickness, float startDeg, float endDeg);
    static Shape Ring(Vec2 centre, float radius, float halfThickness);
    /// Regular star with `points` tips; the first tip points at `rotationDeg` (-90 = up).
    static Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotationDeg = -90.0f);
    /// Everything on the side of the line through `point` that `inward` points to.
    static Shape HalfPlane(Vec2 point, Vec2 inward);

    Shape Union(const Shape& other) const;
    /// Union that blends the two outlines over about `k` pixels.
    Shape SmoothUnion(const Shape& other, float k) const;
    Shape Intersect(const Shape& other) const;
    Shape Subtract(const Shape& other) const;
    /// Grows the shape by `by` pixels (shrinks when negative); also rounds convex corners.
    Shape Inflate(float by) const;
    /// The band of width `width` centred on the outline.
    Shape Outline(float width) const;
    Shape Translate(Vec2 offset) const;
    /// Rotates about `pivot` by degrees, clockwise on screen.
    Shape Rotate(Vec2 pivot, float degrees) const;
    Shape Scale(Vec2 pivot, float sx, float sy) const;
    /// Replaces the bounds with known tighter ones (used after warps that keep the shape inside them).
    Shape WithBounds(Bounds bounds) const { return Shape(distance_, bounds); }

private:
    Distance distance_;
    Bounds bounds_;
};

}  // namespace tools::artgen
