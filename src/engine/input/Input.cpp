/*
 * Holds one back key press in two steps, queued and then latched with its frame number, so that it
 * reads as pressed for a single frame.
 */
#include "engine/input/Input.h"

#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

namespace {
struct BackKey {
    bool queued = false;
    bool latched = false;
    std::uint64_t frame = 0;
};
BackKey& State() {
    static BackKey state;
    return state;
}
}  // namespace

bool Input::BackPressed() { return State().latched && State().frame == Time::FrameCount(); }

void Input::PressBack() { State().queued = true; }

void Input::BeginFrame() {
    BackKey& s = State();
    // Presses queued since the last input point merge into one. An old latch needs no clearing,
    // because its frame number stops matching.
    if (!s.queued) return;
    s.queued = false;
    s.latched = true;
    s.frame = Time::FrameCount();
}

void Input::Reset() { State() = BackKey{}; }

}  // namespace engine
