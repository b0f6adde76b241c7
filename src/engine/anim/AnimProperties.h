#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimProperty.h"

namespace engine {

// The properties animation tracks can drive, by name. Each component module registers its own
// beside the animation code, at program start:
//   static const bool reg = engine::AnimProperties::Register<SpriteRenderer, Color>(
//       "SpriteRenderer", "color", [](SpriteRenderer& s, const Color& c) { s.Color = c; });
// C is a component class, engine::Transform or engine::SceneObject. Every property of one name has
// one value type, so a track's keys can be read before its target object exists.
class AnimProperties {
public:
    template <class C, class V, class Setter>
    static bool Register(std::string componentType, std::string property, Setter setter) {
        Add(std::make_unique<detail::AnimPropertyOf<C, V>>(
            std::move(componentType), std::move(property),
            typename detail::AnimPropertyOf<C, V>::Setter(std::move(setter))));
        return true;
    }

    // By plain name ("color": the first registered of that name) or qualified ("SpriteRenderer.color").
    static const AnimProperty* Find(std::string_view property);
    // The property as the target object carries it: object and transform properties first, then
    // the target's components in order. component is set to the carrier (null for object properties).
    static const AnimProperty* FindOn(const SceneObject& target, std::string_view property, Component*& component);
    // Every plain name, sorted, for messages.
    static std::string KnownNames();

private:
    static void Add(std::unique_ptr<AnimProperty> property);
    static std::vector<std::unique_ptr<AnimProperty>>& All();
};

}  // namespace engine
