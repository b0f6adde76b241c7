/*
 * Keeps local position, rotation and scale as the stored truth and derives world values through
 * the parent chain. Each change draws a new number from one shared counter. A cached world value
 * remembers the counter at the time it was computed and is worked out again when ChainSince no
 * longer vouches for it. Setters for world values convert into the parent's space before storing.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/MathOps.h"

namespace engine {

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->Owner().Name() == childName) return c;
    return nullptr;
}

// Without worldPositionStays the local values are kept as they are, so the object moves with its
// new parent's frame. Setting the current parent again returns early and keeps the order among
// siblings.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // The walk starts at the new parent itself, so parenting to oneself is refused as well. A loop
    // in the chain would make every upward walk endless.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;  // never parent to a descendant
    // Read before the link changes, since afterwards these calls would answer for the new parent.
    const Vector3 worldPos = Position();
    const float worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    _scaleStamp = ++s_stamps;
    _changeStamp = s_stamps;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = _parent ? _parent->LossyScale() : Vector3::One();
        // Scale is divided per axis: world 6 under a parent of 3 gives local 2. A parent axis of
        // zero cannot be divided out, so the world value is stored instead.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        _changeStamp = ++s_stamps;
    }
}

void Transform::PutLocalRotation(float degrees) {
    _localRotation = degrees;
    // As math::Rotate works them out, so that a point turned here lands on the same bits.
    const float a = degrees * math::Deg2Rad;
    _cos = std::cos(a);
    _sin = std::sin(a);
    _changeStamp = ++s_stamps;
}

// Scales, rotates, then offsets, and passes the result up to the root. At position (10, 0),
// rotation 90 and scale 2, the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2). Rotation
// leaves z alone.
Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector2 scaled{local.x * _localScale.x, local.y * _localScale.y};
    const Vector2 r{scaled.x * _cos - scaled.y * _sin, scaled.x * _sin + scaled.y * _cos};
    const Vector3 inParent{r.x + _localPosition.x, r.y + _localPosition.y, local.z * _localScale.z + _localPosition.z};
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: the ancestors first, then offset, rotation and scale. An axis
// with zero scale has no inverse and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const Vector2 d{inParent.x - _localPosition.x, inParent.y - _localPosition.y};
    const Vector2 r = math::Rotate(d, -_localRotation);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(r.x, _localScale.x), div(r.y, _localScale.y), div(inParent.z - _localPosition.z, _localScale.z)};
}

Vector3 Transform::Position() const {
    if (!_parent) return _localPosition;
    // Zero means never computed. A root skips the cache, as its local position is already the
    // world one.
    if (_positionAt == 0 || !ChainSince(_positionAt)) {
        _worldPosition = _parent->TransformPoint(_localPosition);
        _positionAt = s_stamps;
    }
    return _worldPosition;
}

void Transform::SetPosition(Vector3 p) {
    if (_parent) _placeStamp = ++s_stamps;
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _changeStamp = ++s_stamps;
}

float Transform::Rotation() const {
    if (!_parent) return _localRotation;
    if (_rotationAt == 0 || !ChainSince(_rotationAt)) {
        _worldRotation = _parent->Rotation() + _localRotation;
        _rotationAt = s_stamps;
    }
    return _worldRotation;
}

void Transform::SetRotation(float degrees) {
    if (_parent) _placeStamp = ++s_stamps;
    // Rotations add up along the chain: a world angle of 90 under a parent at 30 is stored as 60.
    PutLocalRotation(_parent ? degrees - _parent->Rotation() : degrees);
}

Vector3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    if (_scaleAt == 0 || !ChainSince(_scaleAt)) {
        _worldScale = math::Scale(_parent->LossyScale(), _localScale);
        _scaleAt = s_stamps;
    }
    return _worldScale;
}

}  // namespace engine
