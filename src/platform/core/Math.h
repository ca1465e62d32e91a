/*
 * Does the float arithmetic behind positions, scales and directions. Values are passed by copy and
 * operators return new ones, apart from the compound assignments of Vec2. Angles stay in degrees
 * for callers and become radians only inside rotate.
 */
#pragma once
// Small value types shared by every module: vectors, colours, angles.
#include <cmath>

namespace tl {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison of each float, with no tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // A length of 1e-6 or less gives the zero vector instead of a division by almost nothing; (3,
    // 4) gives (0.6, 0.8).
    Vec2 normalized() const { float l = length(); return l > 1e-6f ? *this / l : Vec2{}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is wanted; z becomes 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Linear colour, four floats from 0 to 1.
struct Color {
    // A default colour is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float degToRad(float d) { return d * kPi / 180.0f; }
inline constexpr float radToDeg(float r) { return r * 180.0f / kPi; }

/// Rotates v by deg degrees counter-clockwise.
inline Vec2 rotate(Vec2 v, float deg) {
    // Turning (1, 0) by 90 gives (0, 1) up to rounding.
    float c = std::cos(degToRad(deg)), s = std::sin(degToRad(deg));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// Planar distance (x and y only).
inline float distance2D(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).length(); }

}  // namespace tl
