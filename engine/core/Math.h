/*
 * Float vectors in two and three dimensions, a colour and linear interpolation, all plain values
 * computed inline. A Vec2 turns into a Vec3 implicitly with z at 0, while the way back needs XY(),
 * which drops z. The arithmetic operators return new values; only += and -= change their left
 * operand.
 */
#pragma once
// Small vector types of the engine. Vectors compare equal when the squared length of their
// difference is below 1e-10, as the game's rules expect of unit directions.
#include <cmath>
#include <ostream>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Enough for comparing lengths, and without the square root that Magnitude needs.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec2 Normalized() const {
        float m = Magnitude();
        // Dividing by a length near zero would give huge or NaN components, so lengths up to 1e-5
        // yield the zero vector. {3, 4} has length 5 and becomes {0.6, 0.8}.
        return m > 1e-5f ? *this / m : Vec2{};
    }
    // The limit on the square means a distance below 1e-5: {1, 0} equals {1.000001f, 0} but not
    // {1.001f, 0}. Such equality is not transitive, so it does not suit hash keys. A NaN component
    // makes the result false.
    constexpr bool operator==(Vec2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }

    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Down() { return {0, -1}; }
    static constexpr Vec2 Left() { return {-1, 0}; }
    static constexpr Vec2 Right() { return {1, 0}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 fits wherever a Vec3 is taken. With the member operators, Vec3 +
    // Vec2 compiles but Vec2 + Vec3 does not.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        // Same cut-off as in Vec2: a caller must expect a zero vector for a very short input.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    constexpr Vec2 XY() const { return {x, y}; }
    constexpr bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    /// Component-wise product.
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }

    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Compared exactly, unlike the vectors, so colours that differ only by rounding are unequal.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

// 90 * kDegToRad is about 1.5708.
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// t is not clamped: Lerp(10, 20, 1.5f) gives 25. At t = 1 rounding may leave the result slightly
// off b.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Two Vec2 arguments convert and land here too, so their result is a Vec3.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

inline std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace engine
