#pragma once
// World-space collider geometry (oriented boxes and circles) with the exact tests that queries and
// trigger contacts use. Overlap means overlapping area: shapes that only touch along an edge or at
// a point do not overlap.
#include <optional>

#include "engine/core/Math.h"

namespace engine {

/// Depth (world units) by which two shapes must interpenetrate to count as overlapping; it absorbs
/// the rounding of positions computed through transforms.
inline constexpr float kOverlapTolerance = 1e-4f;

struct Shape2D {
    enum class Kind : uint8_t { Box, Circle };

    /// Where a ray enters a shape, `distance` along the unit direction from the origin.
    struct RayEntry {
        float distance = 0;
        Vec2 point;
        Vec2 normal;
    };

    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 axisX{1, 0};  ///< the box's local x axis in world space (unit)
    Vec2 half;  ///< box half extents along its axes
    float radius = 0;  ///< circle radius
    Vec2 boundsMin, boundsMax;

    /// A box of half extents `half` turned by `degrees` about its centre.
    static Shape2D Box(Vec2 center, Vec2 half, float degrees);
    static Shape2D Circle(Vec2 center, float radius);

    /// This shape given in an object's unrotated frame, turned by `degrees` and moved to `position`.
    Shape2D Placed(Vec2 position, float degrees) const;

    Vec2 AxisY() const { return {-axisX.y, axisX.x}; }
    bool BoundsOverlap(Vec2 min, Vec2 max) const {
        return boundsMin.x <= max.x && min.x <= boundsMax.x && boundsMin.y <= max.y && min.y <= boundsMax.y;
    }
    /// Interpenetration depth of the two shapes along their separating direction (negative: apart).
    static float Penetration(const Shape2D& a, const Shape2D& b);
    static bool Overlap(const Shape2D& a, const Shape2D& b) { return Penetration(a, b) > kOverlapTolerance; }
    /// The point lies inside, deeper than the tolerance.
    bool ContainsPoint(Vec2 p) const;
    /// First entry of the ray (unit `direction`) within `maxDistance`. A ray that starts inside reports
    /// distance 0 at the origin with the normal against the direction; a ray that only grazes an edge
    /// does not enter.
    std::optional<RayEntry> Raycast(Vec2 origin, Vec2 direction, float maxDistance) const;
};

}  // namespace engine
