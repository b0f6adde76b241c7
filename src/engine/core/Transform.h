#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

// Position, rotation (degrees about the view axis) and scale, relative to the parent.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner), _changeStamp(++s_stamps) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *_owner; }
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    Transform* Find(std::string_view childName) const;

    // Keeps the world placement when asked; otherwise keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        if (_parent) _placeStamp = ++s_stamps;
        _localPosition = p;
        _changeStamp = ++s_stamps;
    }
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) {
        if (_parent) _placeStamp = ++s_stamps;
        PutLocalRotation(degrees);
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _scaleStamp = ++s_stamps;
        _localScale = s;
        _changeStamp = s_stamps;
    }
    // When it last changed in a way that can reshape a collider on it or below it, on one count
    // shared by every transform (a later change has a larger stamp): ScaleStamp for its scale and
    // its parent, PlaceStamp for its place in its parent (a root object moving reshapes nothing).
    std::uint64_t ScaleStamp() const { return _scaleStamp; }
    std::uint64_t PlaceStamp() const { return _placeStamp; }
    // The stamp of the latest change: a shape built now is older than any later one.
    static std::uint64_t StampNow() { return s_stamps; }
    // Whether nothing on the chain up has changed since StampNow() was `at`: a world place, turn
    // or scale read then still holds.
    bool ChainSince(std::uint64_t at) const {
        for (const Transform* t = this; t; t = t->_parent)
            if (t->_changeStamp > at) return false;
        return true;
    }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    float Rotation() const;
    void SetRotation(float degrees);
    // World scale, ignoring rotation.
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    void PutLocalRotation(float degrees);

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{};
    float _localRotation = 0.0f;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    std::uint64_t _scaleStamp = 0;
    std::uint64_t _placeStamp = 0;
    std::uint64_t _changeStamp;      // its own last change of any kind (parent included)
    float _cos = 1.0f, _sin = 0.0f;  // of the local rotation, worked out once per change
    // World values as last worked out, each with the stamp it was worked out at (0: never).
    mutable Vector3 _worldPosition{};
    mutable float _worldRotation = 0.0f;
    mutable Vector3 _worldScale{};
    mutable std::uint64_t _positionAt = 0, _rotationAt = 0, _scaleAt = 0;
    static inline std::uint64_t s_stamps = 0;
};

}  // namespace engine
