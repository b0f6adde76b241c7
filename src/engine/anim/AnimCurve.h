#pragma once
#include <algorithm>
#include <cstddef>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// How values of a track blend between keys. Numbers, vectors and colours move linearly;
// everything else (flags, sprites) holds a key's value until the next key.
template <class V>
struct AnimBlend {
    static constexpr bool Linear = false;
};
template <>
struct AnimBlend<float> {
    static constexpr bool Linear = true;
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
};
template <>
struct AnimBlend<Vector2> {
    static constexpr bool Linear = true;
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
template <>
struct AnimBlend<Vector3> {
    static constexpr bool Linear = true;
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};
template <>
struct AnimBlend<Color> {
    static constexpr bool Linear = true;
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// The keys of one track, whatever their value type.
class AnimCurveBase {
public:
    virtual ~AnimCurveBase() = default;
    virtual std::type_index ValueType() const = 0;
    // Time of the last key, in seconds of the clip.
    virtual float EndTime() const = 0;
};

// Keys (time in seconds of the clip, value), times never going down. Before the first key the
// curve has the first value, after the last key the last value.
template <class V>
class AnimCurve final : public AnimCurveBase {
public:
    AnimCurve() = default;
    explicit AnimCurve(std::vector<std::pair<float, V>> keys) {
        for (auto& [t, v] : keys) Add(t, std::move(v));
    }

    // Keys must come in time order.
    void Add(float time, V value) {
        _times.push_back(time);
        _values.push_back(std::move(value));
    }
    bool Empty() const { return _times.empty(); }

    V Evaluate(float time) const {
        const std::size_t n = _times.size();
        const std::size_t next =
            static_cast<std::size_t>(std::upper_bound(_times.begin(), _times.end(), time) - _times.begin());
        if (next == 0) return _values.front();
        if constexpr (AnimBlend<V>::Linear) {
            if (next == n) return _values.back();
            const float t0 = _times[next - 1], t1 = _times[next];
            return AnimBlend<V>::Lerp(_values[next - 1], _values[next], (time - t0) / (t1 - t0));
        } else {
            return _values[next - 1];
        }
    }

    std::type_index ValueType() const override { return typeid(V); }
    float EndTime() const override { return _times.empty() ? 0.0f : _times.back(); }

private:
    std::vector<float> _times;
    std::vector<V> _values;
};

}  // namespace engine
