#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector.h"

namespace engine {

class SceneFile;
class SceneObject;
class Transform;

// A template object of a scene file; copies are made with Instantiate.
class Template {
public:
    Template() = default;
    Template(std::shared_ptr<const SceneFile> file, std::string name)
        : _file(std::move(file)), _name(std::move(name)) {}
    explicit operator bool() const { return static_cast<bool>(_file); }
    const std::string& Name() const { return _name; }

    // A copy in the active scene (or the parent's); its components run their creation and
    // enabled steps inside this call.
    SceneObject& Instantiate(Transform* parent = nullptr) const;
    SceneObject& Instantiate(Vector3 position, float rotation = 0.0f, Transform* parent = nullptr) const;
    // The template's description as loaded (includes and copies expanded, its fields checked by the
    // scene's first build): what a copy will be, read without making one.
    const nlohmann::json& Description() const;
    // The scale a copy is made at, as its description gives it (one where it gives none).
    Vector3 Scale() const;

private:
    std::shared_ptr<const SceneFile> _file;
    std::string _name;
};

inline SceneObject& Instantiate(const Template& t, Vector3 position, float rotation = 0.0f,
                                Transform* parent = nullptr) {
    return t.Instantiate(position, rotation, parent);
}

}  // namespace engine
