/*
 * Holds the program's one list of animatable properties and answers lookups by name. Registration
 * appends to the list after checking for clashes, and lookups walk it in registration order, so
 * the first match wins. Find needs only a name and serves before a target object exists, while
 * FindOn also picks the component that carries the property. The block at the end registers the
 * transform's and the object's own properties during static initialisation; its && chain runs
 * through because Register returns true.
 */
#include "engine/anim/AnimProperties.h"

#include <cstring>
#include <set>
#include <stdexcept>

namespace engine {

namespace {
// Both views point into the string given to Split and must not outlive it.
struct Name {
    std::string_view type;  // empty when not qualified
    std::string_view property;
};
// Cuts at the first dot: "SpriteRenderer.color" gives the type "SpriteRenderer" and the property
// "color", while "color" leaves the type empty, which lookups take as any type.
Name Split(std::string_view property) {
    const auto dot = property.find('.');
    if (dot == std::string_view::npos) return {{}, property};
    return {property.substr(0, dot), property.substr(dot + 1)};
}
}  // namespace

std::vector<std::unique_ptr<AnimProperty>>& AnimProperties::All() {
    // A static inside the function is built at the first call, so registrations from other source
    // files work in whatever order their initialisers run.
    static std::vector<std::unique_ptr<AnimProperty>> all;
    return all;
}

void AnimProperties::Add(std::unique_ptr<AnimProperty> property) {
    for (const auto& p : All()) {
        if (p->Name() != property->Name()) continue;
        // Registrations run at program start: a clash is a programming error that must not go unseen.
        if (p->ComponentType() == property->ComponentType())
            throw std::logic_error("animation property " + p->ComponentType() + "." + p->Name() + " registered twice");
        // A curve read through one property may be applied through another of the same name, and
        // Apply casts the curve without a check, so the value types must agree.
        if (p->ValueType() != property->ValueType())
            throw std::logic_error("animation property \"" + p->Name() + "\" registered with two value types");
    }
    All().push_back(std::move(property));
}

const AnimProperty* AnimProperties::Find(std::string_view property) {
    const Name n = Split(property);
    for (const auto& p : All())
        if (p->Name() == n.property && (n.type.empty() || p->ComponentType() == n.type)) return p.get();
    return nullptr;
}

// The first pass makes a plain "position" mean the transform even if a component registers that
// name too. In the second, component order on the object counts before registration order.
const AnimProperty* AnimProperties::FindOn(const SceneObject& target, std::string_view property,
                                           Component*& component) {
    const Name n = Split(property);
    component = nullptr;
    for (const auto& p : All())
        if (p->OnObject() && p->Name() == n.property && (n.type.empty() || p->ComponentType() == n.type))
            return p.get();
    const AnimProperty* found = nullptr;
    target.EachComponent<Component>([&](Component* c) {
        for (const auto& p : All()) {
            // The walk goes on after a match; this keeps the first one.
            if (found) return;
            if (!p->OnObject() && p->Name() == n.property && (n.type.empty() || p->ComponentType() == n.type) &&
                p->Accepts(*c)) {
                component = c;
                found = p.get();
            }
        }
    });
    return found;
}

std::string AnimProperties::KnownNames() {
    // The set sorts the names and merges those that several component types share.
    std::set<std::string> names;
    for (const auto& p : All()) names.insert(p->Name());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

namespace {
// Compares bytes, not values: 0.0 and -0.0 differ and cause a write, while a NaN equals its own
// copy.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Transform tracks are 2D: they keep the z the scene gave. A value the transform already has is
// not written again, so that a held pose leaves the world places worked out and the colliders be.
const bool g_objectProperties = AnimProperties::Register<Transform, Vector2>(
                                    "Transform", "position",
                                    [](Transform& t, const Vector2& p) {
    const Vector3 now = t.LocalPosition();
    if (SameBits(now.x, p.x) && SameBits(now.y, p.y)) return;
    t.SetLocalPosition({p.x, p.y, now.z});
                                    }) &&
    AnimProperties::Register<Transform, Vector2>(
        "Transform", "scale",
        [](Transform& t, const Vector2& s) {
    const Vector3 now = t.LocalScale();
    if (SameBits(now.x, s.x) && SameBits(now.y, s.y)) return;
    t.SetLocalScale({s.x, s.y, now.z});
        }) &&
    AnimProperties::Register<Transform, float>(
        "Transform", "rotation",
        [](Transform& t, const float& degrees) {
    if (SameBits(t.LocalRotation(), degrees)) return;
    t.SetLocalRotation(degrees);
        }) &&
    AnimProperties::Register<SceneObject, bool>("SceneObject", "active",
                                                [](SceneObject& o, const bool& active) { o.SetActive(active); });
}  // namespace

}  // namespace engine
