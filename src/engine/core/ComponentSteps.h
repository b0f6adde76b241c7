#pragma once
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// The repeating steps a component's class overrides: the frame calls only those. A component
// attached without its class being known (a plain SceneObject::Attach) runs them all.
enum ComponentSteps : std::uint8_t { RunsEveryFrame = 1, RunsEveryFixedStep = 2, RunsEveryStep = 3 };

template <class T>
constexpr std::uint8_t StepsOf() {
    std::uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::EveryFrame), void (Component::*)()>) steps |= RunsEveryFrame;
    if constexpr (!std::is_same_v<decltype(&T::EveryFixedStep), void (Component::*)()>) steps |= RunsEveryFixedStep;
    return steps;
}

}  // namespace engine
