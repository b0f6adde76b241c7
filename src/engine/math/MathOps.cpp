/*
 * Damps values towards a goal and supplies angle, clamp and blend helpers. The SmoothDamp
 * overloads share their coefficients through Terms and update the velocity in place, so the caller
 * must keep it from one step to the next.
 */
#include "engine/math/MathOps.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {
struct DampTerms {
    float omega;
    float e;
};
// The floor on smoothTime avoids a division by zero. The value e approximates exp(-x) with a cheap
// polynomial: smoothTime 0.3 and h 0.02 give omega 6.67, x 0.133 and e about 0.875.
DampTerms Terms(float smoothTime, float h) {
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * h;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return {omega, e};
}
}  // namespace

float SmoothDamp(float c, float g, float& v, float smoothTime, float h) {
    const auto [omega, e] = Terms(smoothTime, h);
    const float d = c - g;
    const float k = (v + omega * d) * h;
    v = (v - omega * k) * e;
    float out = g + (d + k) * e;
    // True when the step passed the goal: from 0 towards 10, a result of 10.2 snaps to 10 and
    // stops, so the value does not swing back.
    if ((g - c > 0.0f) == (out > g)) {
        out = g;
        v = 0.0f;
    }
    return out;
}

template <class V>
static V DampVector(V c, V g, V& v, float smoothTime, float h) {
    const auto [omega, e] = Terms(smoothTime, h);
    const V d = c - g;
    const V k = (v + d * omega) * h;
    v = (v - k * omega) * e;
    V out = g + (d + k) * e;
    // The same overshoot test for vectors: the result lies beyond the goal along the direction
    // from start to goal.
    if (Dot(g - c, out - g) > 0.0f) {
        out = g;
        v = V{};
    }
    return out;
}

Vector2 SmoothDamp(Vector2 c, Vector2 g, Vector2& v, float smoothTime, float h) {
    return DampVector(c, g, v, smoothTime, h);
}
Vector3 SmoothDamp(Vector3 c, Vector3 g, Vector3& v, float smoothTime, float h) {
    return DampVector(c, g, v, smoothTime, h);
}

Vector2 Rotate(Vector2 v, float degrees) {
    const float a = degrees * Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Angle(Vector2 from, Vector2 to) {
    const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float dot = Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Rad2Deg;
}

float SignedAngle(Vector2 from, Vector2 to) {
    const float unsignedAngle = Angle(from, to);
    const float cross = from.x * to.y - from.y * to.x;
    // From (1, 0) to (0, 1) gives 90 and the reverse -90, matching Rotate's sense. Opposite
    // vectors with a zero cross product give +180.
    return cross < 0.0f ? -unsignedAngle : unsignedAngle;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine::math
