/*
 * Keeps the touch list and state that concrete recognizers build on. Offer, Move and Lift first
 * update the list and the latest position and only then call the matching hook, so a hook sees the
 * touches as they now stand. A hook answers through SetState, which hands the change to the
 * service for reporting.
 */
#include "engine/input/GestureRecognizer.h"

#include <algorithm>

#include "engine/input/TouchService.h"

namespace engine {

void GestureRecognizer::SetState(GestureState state) {
    const GestureState previous = _state;
    _state = state;
    if (_service) _service->Report(*this, previous);
}

float GestureRecognizer::Distance(Vector2 from, Vector2 to) const {
    const float unit = _service ? _service->DistanceUnit() : 1.0f;
    return (to - from).Magnitude() / unit;
}

bool GestureRecognizer::Tracks(int id) const {
    return std::any_of(_touches.begin(), _touches.end(), [id](const Touch& t) { return t.id == id; });
}

void GestureRecognizer::Offer(const Touch& touch) {
    if (_state == GestureState::Failed || static_cast<int>(_touches.size()) >= MaxTouches || Tracks(touch.id)) return;
    _touches.push_back(touch);
    _position = touch.position;
    TouchBegan(touch);
}

void GestureRecognizer::Move(const Touch& touch) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id == touch.id; });
    if (it == _touches.end()) return;
    *it = touch;
    _position = touch.position;
    TouchMoved(touch);
}

void GestureRecognizer::Lift(const Touch& touch) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id == touch.id; });
    if (it == _touches.end()) return;
    _touches.erase(it);
    _position = touch.position;
    TouchEnded(touch);
    // Comes after the hook, so a failure set by the hook on the last lift is reported first and
    // then turned back to idle here. While other touches stay down, Failed holds and Offer refuses
    // new ones.
    if (_touches.empty() && _state == GestureState::Failed) SetState(GestureState::Possible);
}

void GestureRecognizer::Cancel() {
    if (_touches.empty()) return;
    if (_state == GestureState::Possible || _state == GestureState::Began || _state == GestureState::Executing)
        SetState(GestureState::Failed);
}

}  // namespace engine
