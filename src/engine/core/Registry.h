#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ComponentSteps.h"
#include "engine/core/Range.h"

namespace engine {

class Component;
struct LoadContext;

// One editor-set field of a component, read from a scene file.
struct FieldInfo {
    std::string name;
    // What --list-components says of it: its kind of value, its unit, the values and the number of
    // entries it takes, and its value in a new component.
    using Show = std::function<std::string(const Component&)>;
    using Read = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;
    using Prepare = std::function<std::function<void(Component&)>(const nlohmann::json&, LoadContext&)>;
    std::string (*kind)() = nullptr;  // asked for when listed: every type is registered by then
    std::string unit;
    std::optional<Range> range;
    std::optional<Entries> entries;
    Show show;
    Read read;
    // For a field whose value follows from its text alone (FieldIsValue): reads and checks it once
    // and gives what sets that value, which later builds of the same text call in place of read.
    Prepare prepare;
};

// What the scene loader knows of a component class: its name, its fields and its named operations
// (the targets of delayed calls and of UI controls).
struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> operations;
    std::optional<std::type_index> base;
    // Operations that take one text, given by the UI control that calls them.
    std::map<std::string, std::function<void(Component&, const std::string&)>, std::less<>> textOperations;
    bool repeatable = false;  // an object may hold more than one (a solid box and a trigger box)

    const FieldInfo* FindField(std::string_view field) const;
    // Out of line: a registered field costs its registration only the making of its calls.
    FieldInfo& AddField(std::string name, std::string (*kind)(), FieldInfo::Show show, FieldInfo::Read read,
                        FieldInfo::Prepare prepare);
    const std::function<void(Component&)>* FindOperation(std::string_view operation) const;
    const std::function<void(Component&, const std::string&)>* FindTextOperation(std::string_view operation) const;
};

class Registry {
public:
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(const std::type_info& type) { return Find(std::type_index(type)); }
    static const ComponentType* Find(std::type_index type);
    static ComponentType& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> make);
    // Another name that Find takes for a registered type (an older name that scene files may hold).
    static void AddAlias(std::string alias, std::type_index type);
    // Every registered type once, under its own name.
    static std::vector<const ComponentType*> All();
};

template <class T>
struct FieldCodec;  // specialised per field type in FieldCodecs.h and by the modules

template <class T>
struct FieldRange;  // Check(value, range, ctx), in FieldCodecs.h

// How a field's kind and value read in --list-components; specialised next to the codecs in
// FieldCodecs.h (a type with a codec of its own shows as a value).
template <class T>
struct FieldDescribe {
    static std::string Kind() { return "value"; }
    static std::string Text(const T&) { return "-"; }
};
struct FieldEntries {
    static void Check(std::size_t count, Entries entries, LoadContext& ctx);  // in SceneContext.cpp
};

// True for a field type whose codec reads a value from the text alone: nothing to resolve against
// the scene, nothing left for later, no other effect. Types declare it next to their codec.
template <class T>
struct FieldIsValue {
    static constexpr bool value = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;
};
template <class T>
struct FieldIsValue<std::vector<T>> : FieldIsValue<T> {};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : _type(type) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo::Prepare prepare;
        if constexpr (FieldIsValue<F>::value)
            prepare = [member](const nlohmann::json& j, LoadContext& ctx) {
                F value{};
                FieldCodec<F>::Read(value, j, ctx);
                return Setter(member, std::move(value));
            };
        _type.AddField(
            std::move(name), &FieldDescribe<F>::Kind, Shower(member),
            [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx);
            },
            std::move(prepare));
        return *this;
    }
    template <class F>
    TypeBuilder& Field(std::string name, F T::*member, Range range) {
        FieldInfo::Prepare prepare;
        if constexpr (FieldIsValue<F>::value)
            prepare = [member, range](const nlohmann::json& j, LoadContext& ctx) {
                F value{};
                FieldCodec<F>::Read(value, j, ctx);
                FieldRange<F>::Check(value, range, ctx);
                return Setter(member, std::move(value));
            };
        _type
            .AddField(
                std::move(name), &FieldDescribe<F>::Kind, Shower(member),
                [member, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx);
            FieldRange<F>::Check(static_cast<T&>(c).*member, range, ctx);
                },
                std::move(prepare))
            .range = range;
        return *this;
    }
    template <class F>
    TypeBuilder& Field(std::string name, std::vector<F> T::*member, Entries entries) {
        _type
            .AddField(
                std::move(name), &FieldDescribe<std::vector<F>>::Kind, Shower(member),
                [member, entries](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            std::vector<F>& list = static_cast<T&>(c).*member;
            FieldCodec<std::vector<F>>::Read(list, j, ctx);
            FieldEntries::Check(list.size(), entries, ctx);
                },
                {})
            .entries = entries;
        return *this;
    }
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)()) {
        _type.operations[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    template <class C>
    TypeBuilder& Operation(std::string name, void (C::*fn)(const std::string&)) {
        _type.textOperations[std::move(name)] = [fn](Component& c, const std::string& text) {
            (static_cast<T&>(c).*fn)(text);
        };
        return *this;
    }
    // The unit of the field registered last ("world units", "seconds of game time", "0..1").
    TypeBuilder& Unit(std::string unit) {
        _type.fields.back().unit = std::move(unit);
        return *this;
    }
    TypeBuilder& Repeatable() {
        _type.repeatable = true;
        return *this;
    }
    // Fields and operations of a registered base class are found through it.
    template <class Base>
    TypeBuilder& Inherits() {
        _type.base = std::type_index(typeid(Base));
        return *this;
    }

private:
    template <class F>
    static FieldInfo::Show Shower(F T::*member) {
        return [member](const Component& c) { return FieldDescribe<F>::Text(static_cast<const T&>(c).*member); };
    }
    template <class F>
    static std::function<void(Component&)> Setter(F T::*member, F value) {
        return [member, value = std::move(value)](Component& c) { static_cast<T&>(c).*member = value; };
    }

    ComponentType& _type;
};

// Registers a component class under a name, at program start:
//   static engine::Registration<FrogMover> reg("FrogMover", [](auto& t) { t.Field("ExtraForce", &FrogMover::ExtraForce); });
template <class T>
struct Registration {
    template <class Describe>
    Registration(std::string name, Describe describe) {
        ComponentType& type = Registry::Add(std::move(name), typeid(T), [] {
            auto c = std::unique_ptr<Component>(new T());
            static_cast<T*>(c.get())->_steps = StepsOf<T>();
            return c;
        });
        TypeBuilder<T> builder(type);
        describe(builder);
    }
    explicit Registration(std::string name) : Registration(std::move(name), [](TypeBuilder<T>&) {}) {}
    // Also read under this name (an older name that scene files may hold).
    template <class Describe>
    Registration(std::string name, std::string alias, Describe describe) : Registration(std::move(name), describe) {
        Registry::AddAlias(std::move(alias), typeid(T));
    }
};

}  // namespace engine
