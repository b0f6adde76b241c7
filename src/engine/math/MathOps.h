#pragma once
#include "engine/math/Vector.h"

// The shared math operations, all on 32-bit floats, angles in degrees.
namespace engine::math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

// Critically damped spring step; h is the frame time of the calling step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float h);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float h);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float h);

inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length(Vector2 v) { return v.Magnitude(); }
inline Vector2 Normalize(Vector2 v) { return v.Normalized(); }
inline Vector3 Normalize(Vector3 v) { return v.Normalized(); }
// A quarter turn counter-clockwise.
inline Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
Vector2 Rotate(Vector2 v, float degrees);
float Angle(Vector2 from, Vector2 to);
float SignedAngle(Vector2 from, Vector2 to);
float Lerp(float a, float b, float t);
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Color Lerp(Color a, Color b, float t);
inline Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float Clamp01(float v);
float Clamp(float v, float lo, float hi);

}  // namespace engine::math
