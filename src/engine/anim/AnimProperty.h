/*
 * Turns a track's JSON keys into a typed curve and writes that curve's value at a given time to a
 * component, a transform or an object. The base class hides the target and value types, so
 * properties of all kinds fit in one list; the template below supplies both. ReadKeys comes first,
 * and its curve then goes to Apply on a property of the same value type.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimCurve.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/SceneObject.h"

namespace engine {

// One property that animation tracks can drive: a named value of a component type, of the
// transform ("Transform") or of the object itself ("SceneObject").
class AnimProperty {
public:
    AnimProperty(std::string componentType, std::string name, std::type_index valueType)
        : _componentType(std::move(componentType)), _name(std::move(name)), _valueType(valueType) {}
    virtual ~AnimProperty() = default;

    const std::string& ComponentType() const { return _componentType; }
    const std::string& Name() const { return _name; }
    std::type_index ValueType() const { return _valueType; }

    // Properties of the object or its transform need no component.
    virtual bool OnObject() const = 0;
    // Whether this component carries the property.
    virtual bool Accepts(const Component& component) const = 0;
    // Writes the curve's value at time (seconds of the clip). component is null for OnObject().
    virtual void Apply(SceneObject& object, Component* component, const AnimCurveBase& curve, float time) const = 0;
    // Reads [[time, value], ...]; fails through ctx, naming the key.
    virtual std::shared_ptr<const AnimCurveBase> ReadKeys(const nlohmann::json& keys, LoadContext& ctx) const = 0;

private:
    std::string _componentType;
    std::string _name;
    std::type_index _valueType;
};

namespace detail {

// C is what the setter writes to, V the type of the track's values.
template <class C, class V>
class AnimPropertyOf final : public AnimProperty {
public:
    using Setter = std::function<void(C&, const V&)>;
    AnimPropertyOf(std::string componentType, std::string name, Setter set)
        : AnimProperty(std::move(componentType), std::move(name), typeid(V)), _set(std::move(set)) {}

    static constexpr bool ObjectLevel = std::is_same_v<C, SceneObject> || std::is_same_v<C, Transform>;

    bool OnObject() const override { return ObjectLevel; }
    // The cast also accepts classes derived from C. Object-level properties refuse every
    // component, since they are applied without one.
    bool Accepts(const Component& component) const override {
        if constexpr (ObjectLevel)
            return false;
        else
            return dynamic_cast<const C*>(&component) != nullptr;
    }

    void Apply(SceneObject& object, Component* component, const AnimCurveBase& curve, float time) const override {
        // Unchecked cast: the curve must hold values of type V, as one made by this property's
        // ReadKeys does.
        const auto& typed = static_cast<const AnimCurve<V>&>(curve);
        // Evaluate would read the first value of an empty list.
        if (typed.Empty()) return;
        const V value = typed.Evaluate(time);
        // The target is chosen at compile time. For a component property a null component is
        // skipped silently, and any other must have passed Accepts, because the cast to C is
        // unchecked too.
        if constexpr (std::is_same_v<C, SceneObject>)
            _set(object, value);
        else if constexpr (std::is_same_v<C, Transform>)
            _set(object.GetTransform(), value);
        else if (component)
            _set(static_cast<C&>(*component), value);
    }

    std::shared_ptr<const AnimCurveBase> ReadKeys(const nlohmann::json& keys, LoadContext& ctx) const override {
        if (!keys.is_array() || keys.empty()) ctx.Fail("expected a list of keys [[time, value], ...]");
        auto curve = std::make_shared<AnimCurve<V>>();
        // Kept aside because ctx.field is rewritten for each key, "keys" becoming "keys[2]" for
        // the third, so that a failure names the key at fault.
        const std::string field = ctx.field;
        float last = 0.0f;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            const nlohmann::json& key = keys[i];
            if (!key.is_array() || key.size() != 2 || !key[0].is_number()) ctx.Fail("expected a key [time, value]");
            const float time = key[0].get<float>();
            if (time < 0.0f) ctx.Fail("a key's time must not be negative");
            // Equal times are allowed and make a jump: with the number keys [0, 1], [1, 5], [1, 9]
            // the value climbs towards 5 just before time 1 and is 9 from then on.
            if (i > 0 && time < last) ctx.Fail("key times must not go down");
            last = time;
            // A fresh value per key, so nothing carries over from the key before.
            V value{};
            FieldCodec<V>::Read(value, key[1], ctx);
            curve->Add(time, std::move(value));
        }
        // Gives the caller back its own field name for later messages.
        ctx.field = field;
        return curve;
    }

private:
    // Runs on each Apply of a curve with keys, even when the value has not changed; a setter for
    // which a repeated write is costly has to compare first.
    Setter _set;
};

}  // namespace detail
}  // namespace engine
