#pragma once

#include <cmath>

namespace tools::artgen {

/// 2D point or vector in pixel space; y grows downwards as in the image.
struct Vec2 {
    float x = 0, y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator-() const { return {-x, -y}; }
    float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    float Length() const { return std::sqrt(x * x + y * y); }
    Vec2 Normalized() const {
        const float l = Length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    /// Rotates by `radians` (clockwise on screen, since y points down).
    Vec2 Rotated(float radians) const {
        const float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr float kPi = 3.14159265358979f;

inline float Radians(float degrees) { return degrees * kPi / 180.0f; }

}  // namespace tools::artgen
