/*
 * Small value types for 2D and 3D vectors and colours, passed by value through the math, transform
 * and physics code. Arithmetic works component by component and checks nothing, so dividing by
 * zero follows float rules and gives infinity or NaN. Vector equality is a tolerance test while
 * colour equality is exact. A Vector2 turns into a Vector3 implicitly with z = 0, but going back
 * takes an explicit XY(), which drops z.
 */
#pragma once
#include <cmath>

namespace engine {

// 2D vector in world units: positions, directions, velocities.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }

    // Equal when the squared length of the difference is below 1e-10.
    bool operator==(Vector2 o) const {
        // Points less than about 0.00001 apart count as equal: a gap of 0.000009 squares to
        // 8.1e-11 and passes, 0.00002 squares to 4e-10 and fails. The relation is not transitive,
        // so a chain of equal neighbours can have unequal ends, and it does not suit hashing. A
        // NaN component makes the result false, even against itself.
        const float dx = x - o.x, dy = y - o.y;
        return dx * dx + dy * dy < 1e-10f;
    }

    // Saves the square root where only lengths are compared; compare it with a squared limit, so
    // 25 for a length of 5.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Zero vector when the length is 0.00001 or less.
    Vector2 Normalized() const {
        const float len = Magnitude();
        // The limit keeps a tiny or zero length out of the division, so callers get a zero vector
        // rather than NaN and must allow for a result that is not of unit length.
        return len > 1e-5f ? Vector2{x / len, y / len} : Vector2{};
    }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// 3D vector, used where transforms need a z.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Lets a Vector2 go wherever a Vector3 is expected. Assigning a 2D point to a 3D field
    // therefore resets its z to 0, so code that must keep the depth has to pass z itself.
    constexpr Vector3(Vector2 v)
        : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit, as 2D code hands 2D points to 3D fields

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }

    // The same tolerance as Vector2, with z counted in: points that match in x and y but differ in
    // depth are unequal.
    bool operator==(Vector3 o) const {
        const float dx = x - o.x, dy = y - o.y, dz = z - o.z;
        return dx * dx + dy * dy + dz * dz < 1e-10f;
    }

    constexpr Vector2 XY() const { return {x, y}; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        const float len = Magnitude();
        return len > 1e-5f ? Vector3{x / len, y / len, z / len} : Vector3{};
    }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// RGBA colour, components in [0, 1].
struct Color {
    // A default colour is opaque white, unlike the vectors, which start at zero.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    // Stores the components as given, without clamping them to [0, 1]; leaving out alpha gives an
    // opaque colour.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
