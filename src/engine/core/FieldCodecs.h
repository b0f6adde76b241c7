#pragma once
// How each kind of editor-set field is read from a scene file and described by --list-components.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneFile;

// Where the loader is, for messages and for resolving references.
struct LoadContext {
    std::string file;
    std::string object;     // path of the object being read
    std::string component;  // type name of the component being read
    std::string field;
    Scene* scene = nullptr;                // scene that paths resolve in
    const SceneFile* sceneFile = nullptr;  // templates resolve here
    std::string templateName;              // set while a template is being copied
    SceneObject* instanceRoot = nullptr;   // the copy's root, for "$Name/..." paths
    std::vector<std::function<void()>>* deferred = nullptr;

    [[noreturn]] void Fail(const std::string& message) const;
    std::string Where() const;
    // Resolve after every object exists.
    void Defer(std::function<void()> fn) const { deferred->push_back(std::move(fn)); }
    SceneObject& ResolveObject(const std::string& path) const;
    Template ResolveTemplate(const std::string& path) const;
};

// Every number in a scene file is finite and within this bound, so that nothing the loader builds
// can overflow later (a float of 1e39 is infinite) or trip the physics library's own checks; fields
// with a tighter range name it at their registration.
inline constexpr double MaxSceneNumber = 1e6;
// No list in a scene file is longer, and objects nest no deeper.
inline constexpr std::size_t MaxSceneList = 10000;
inline constexpr int MaxSceneDepth = 64;

inline double SceneNumber(const nlohmann::json& j, LoadContext& ctx, const char* expected) {
    if (!j.is_number()) ctx.Fail(expected);
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > MaxSceneNumber)
        ctx.Fail("number out of range: scene numbers are finite and within +-1000000, got " + j.dump());
    return v;
}

template <>
struct FieldCodec<float> {
    static void Read(float& out, const nlohmann::json& j, LoadContext& ctx) {
        out = static_cast<float>(SceneNumber(j, ctx, "expected a number"));
    }
};
template <>
struct FieldCodec<double> {
    static void Read(double& out, const nlohmann::json& j, LoadContext& ctx) {
        out = SceneNumber(j, ctx, "expected a number");
    }
};
template <>
struct FieldCodec<int> {
    static void Read(int& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer");
        out = static_cast<int>(SceneNumber(j, ctx, "expected an integer"));
    }
};
template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        out = j.get<bool>();
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a text");
        out = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) ctx.Fail("expected [x, y]");
        out = {static_cast<float>(SceneNumber(j[0], ctx, "expected [x, y]")),
               static_cast<float>(SceneNumber(j[1], ctx, "expected [x, y]"))};
    }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.Fail("expected [x, y] or [x, y, z]");
        float v[3] = {0, 0, 0};
        for (std::size_t i = 0; i < j.size(); ++i)
            v[i] = static_cast<float>(SceneNumber(j[i], ctx, "expected [x, y] or [x, y, z]"));
        out = {v[0], v[1], v[2]};
    }
};

// An object's "scale": one number for the same scale across and up (a picture keeps its shape),
// [x, y] or [x, y, z]; z is 1 unless given.
inline Vector3 ReadObjectScale(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number()) {
        const float s = static_cast<float>(SceneNumber(j, ctx, "expected a number"));
        return {s, s, 1.0f};
    }
    if (!j.is_array() || (j.size() != 2 && j.size() != 3))
        ctx.Fail("expected a number (the same scale both ways), [x, y] or [x, y, z]");
    Vector3 sc;
    FieldCodec<Vector3>::Read(sc, j, ctx);
    if (j.size() == 2) sc.z = 1.0f;
    return sc;
}

template <>
struct FieldIsValue<Vector2> : std::true_type {};
template <>
struct FieldIsValue<Vector3> : std::true_type {};
template <>
struct FieldIsValue<Color> : std::true_type {};

template <class T>
requires std::is_arithmetic_v<T>
struct FieldRange<T> {
    static void Check(T v, Range r, LoadContext& ctx) {
        if (static_cast<double>(v) < r.min || static_cast<double>(v) > r.max)
            ctx.Fail("out of range: expected " + Text(r.min) + " to " + Text(r.max) + ", got " +
                     Text(static_cast<double>(v)));
    }
    static std::string Text(double d) { return nlohmann::json(d).dump(); }
};
template <>
struct FieldRange<Vector2> {
    static void Check(Vector2 v, Range r, LoadContext& ctx) {
        FieldRange<float>::Check(v.x, r, ctx);
        FieldRange<float>::Check(v.y, r, ctx);
    }
};
template <>
struct FieldRange<Vector3> {
    static void Check(Vector3 v, Range r, LoadContext& ctx) {
        FieldRange<float>::Check(v.x, r, ctx);
        FieldRange<float>::Check(v.y, r, ctx);
        FieldRange<float>::Check(v.z, r, ctx);
    }
};

template <>
struct FieldCodec<Color> {
    // [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static void Read(Color& out, const nlohmann::json& j, LoadContext& ctx);
};

// Names for an enum's values in scene files; specialise with a list of {name, value}.
template <class E>
struct EnumNames {
    static constexpr std::pair<const char*, int> values[] = {{nullptr, 0}};
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static void Read(E& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            // A number must be one of the named values, if the enum has names.
            bool named = false, known = false;
            for (const auto& [name, value] : EnumNames<E>::values)
                if (name) {
                    named = true;
                    known = known || j.get<std::int64_t>() == value;
                }
            if (named && !known) ctx.Fail("unknown value " + j.dump());
            out = static_cast<E>(j.get<int>());
            return;
        }
        if (j.is_string()) {
            for (const auto& [name, value] : EnumNames<E>::values)
                if (name && j.get<std::string>() == name) {
                    out = static_cast<E>(value);
                    return;
                }
            ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
        }
        ctx.Fail("expected an enumeration value");
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    // An object path ("Canvas/Panel"), "$Template/Child" inside a template, or null.
    static void Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path or null");
        const std::string path = j.get<std::string>();
        LoadContext at = ctx;
        ctx.Defer([&out, path, at] {
            SceneObject& o = at.ResolveObject(path);
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = &o;
            } else {
                T* c = o.GetComponent<T>();
                if (!c) at.Fail("object '" + path + "' has no " + ComponentName());
                out = c;
            }
        });
    }
    static std::string ComponentName() {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (const ComponentType* t = Registry::Find(typeid(T))) return t->name;
        }
        return "component of the needed type";
    }
};

template <>
struct FieldCodec<Template> {
    static void Read(Template& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = Template();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a template name \"$Name\" or null");
        out = ctx.ResolveTemplate(j.get<std::string>());
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        if (j.size() > MaxSceneList) ctx.Fail("a list of more than " + std::to_string(MaxSceneList) + " entries");
        out.clear();
        out.resize(j.size());  // sized once: deferred references write into these slots
        const std::string field = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<T>::Read(out[i], j[i], ctx);
        }
        ctx.field = field;
    }
};

// ---- what --list-components says of each kind of field ----

// As short as the value allows ("0.3", not 0.30000001192092896).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// This libc++ (the web build's) has no to_chars for floating point: the fewest digits that read back,
// written out plainly where that is no longer than with an exponent, as to_chars does.
template <class F>
inline std::string DescribeNumber(F v) {
    char text[32], plain[400];
    int digits = 1;
    for (;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (digits >= 17 || static_cast<F>(std::strtod(text, nullptr)) == v) break;
    }
    if (const char* e = std::strchr(text, 'e')) {
        std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - std::atoi(e + 1)), static_cast<double>(v));
        if (std::strlen(plain) <= std::strlen(text)) return plain;
    }
    return text;
}
#else
inline std::string DescribeNumber(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}
inline std::string DescribeNumber(float v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}
#endif

template <class T>
requires std::is_arithmetic_v<T>
struct FieldDescribe<T> {
    static std::string Kind() {
        if constexpr (std::is_same_v<T, bool>)
            return "true/false";
        else if constexpr (std::is_integral_v<T>)
            return "integer";
        else
            return "number";
    }
    static std::string Text(T v) {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "true" : "false";
        else if constexpr (std::is_integral_v<T>)
            return std::to_string(v);
        else
            return DescribeNumber(static_cast<float>(v));
    }
};
template <>
struct FieldDescribe<std::string> {
    static std::string Kind() { return "text"; }
    static std::string Text(const std::string& v) { return nlohmann::json(v).dump(); }
};
template <>
struct FieldDescribe<Vector2> {
    static std::string Kind() { return "[x, y]"; }
    static std::string Text(Vector2 v) { return "[" + DescribeNumber(v.x) + ", " + DescribeNumber(v.y) + "]"; }
};
template <>
struct FieldDescribe<Vector3> {
    static std::string Kind() { return "[x, y, z]"; }
    static std::string Text(Vector3 v) {
        return "[" + DescribeNumber(v.x) + ", " + DescribeNumber(v.y) + ", " + DescribeNumber(v.z) + "]";
    }
};
template <>
struct FieldDescribe<Color> {
    static std::string Kind() { return "colour"; }
    static std::string Text(Color c) {
        return "[" + DescribeNumber(c.r) + ", " + DescribeNumber(c.g) + ", " + DescribeNumber(c.b) + ", " +
               DescribeNumber(c.a) + "]";
    }
};
template <class E>
requires std::is_enum_v<E>
struct FieldDescribe<E> {
    static std::string Kind() {
        std::string names;
        for (const auto& [name, value] : EnumNames<E>::values)
            if (name) names += (names.empty() ? "" : "|") + std::string(name);
        return names.empty() ? "integer" : "one of " + names;
    }
    static std::string Text(E v) {
        for (const auto& [name, value] : EnumNames<E>::values)
            if (name && value == static_cast<int>(v)) return name;
        return std::to_string(static_cast<int>(v));
    }
};
template <class T>
struct FieldDescribe<Ref<T>> {
    static std::string Kind() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object path";
        else
            return "path of an object with a " + FieldCodec<Ref<T>>::ComponentName();
    }
    static std::string Text(const Ref<T>& r) { return r.Get() ? "(set)" : "null"; }
};
template <>
struct FieldDescribe<Template> {
    static std::string Kind() { return "template \"$Name\""; }
    static std::string Text(const Template& t) { return t ? "\"$" + t.Name() + "\"" : "null"; }
};
template <class T>
struct FieldDescribe<std::vector<T>> {
    static std::string Kind() { return "list of " + FieldDescribe<T>::Kind(); }
    static std::string Text(const std::vector<T>& list) {
        std::string out = "[";
        for (const T& v : list) out += (out.size() > 1 ? ", " : "") + FieldDescribe<T>::Text(v);
        return out + "]";
    }
};

}  // namespace engine
