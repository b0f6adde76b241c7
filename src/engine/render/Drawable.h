#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/LiveList.h"

namespace engine {

// Base of a component kind the renderer finds through its scene's LiveList<T>: it joins the list
// when enabled and leaves it when disabled, and carries its creation sequence (the draw order of
// equals). A kind with steps of its own calls these first: `Drawable::WhenEnabled();`.
template <class T>
class Drawable : public Component {
public:
    std::uint64_t Sequence() const { return _sequence; }

    void WhenEnabled() override { LiveList<T>::Join(static_cast<T&>(*this)); }
    void WhenDisabled() override { LiveList<T>::Leave(static_cast<T&>(*this)); }

private:
    std::uint64_t _sequence = NextDrawSequence();
};

}  // namespace engine
