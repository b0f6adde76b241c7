#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/LiveList.h"

namespace engine {

// A drawn UI element: colour, and whether it catches touches. The enabled flag switches drawing
// (and catching); the object stays active.
class Graphic : public Component {
public:
    engine::Color Color = engine::Color::White();  // tint and alpha, 0..1
    bool RaycastTarget = true;                     // catches touches on its box

    Graphic() : _sequence(NextDrawSequence()) {}
    std::uint64_t Sequence() const { return _sequence; }

    // Size of its content in canvas units, for an element with no RectTransform; (0, 0) = none.
    virtual Vector2 NaturalSize() const { return {}; }

private:
    std::uint64_t _sequence;
};

}  // namespace engine

namespace engine::detail {
// A base-class field as a field of the derived class, for registrations.
template <class D, class B, class F>
F D::*AsFieldOf(F B::*member) {
    return member;
}
}  // namespace engine::detail
