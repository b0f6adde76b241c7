/*
 * Gathers mouse, finger, key and controller events into one queue of touch reports and hands them
 * out at the frame's input point. HandleEvent and the Inject calls only queue; ProcessInput drains
 * the queue, lets the filter claim each new touch for the UI, and passes the others to the
 * recognizers. A recognized gesture comes back through Report, which cancels its rivals.
 * Recognizers are walked as snapshots and checked with Present before each call, since a callback
 * may remove them mid-walk.
 */
#include "engine/input/TouchService.h"

#include <algorithm>

#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace engine {

TouchService::TouchService(Engine& engine) : _engine(engine) {
    Input::Reset();
    _engine.AddService(this);
}

TouchService::~TouchService() {
    _engine.RemoveService(this);
    // Others may still share these recognizers; without this they would point at a dead service,
    // and AddRecognizer would refuse them elsewhere.
    for (auto& r : _recognizers) r->_service = nullptr;
}

TouchService& TouchService::Instance() {
    TouchService* running = Engine::HasCurrent() ? Engine::Current().FindService<TouchService>() : nullptr;
    if (!running) throw NullReferenceError("No touch service is running");
    return *running;
}

bool TouchService::HasInstance() {
    return Engine::HasCurrent() && Engine::Current().FindService<TouchService>() != nullptr;
}

Vector2 TouchService::WindowSize() {
    return {static_cast<float>(Screen::WindowWidth()), static_cast<float>(Screen::WindowHeight())};
}

// One hundredth of the window's shorter side: a 1280 by 720 window gives 7.2 points. A window
// without size gives 1, so the unit is always positive.
float TouchService::DistanceUnit() const {
    const Vector2 size = WindowSize();
    const float unit = std::min(size.x, size.y) / 100.0f;
    return unit > 0.0f ? unit : 1.0f;
}

void TouchService::AddRecognizer(std::shared_ptr<GestureRecognizer> recognizer, const Object* owner) {
    // A recognizer belongs to one service at a time, so adding it twice does nothing.
    if (!recognizer || recognizer->_service) return;
    recognizer->_service = this;
    recognizer->_owner = owner ? owner->Life() : nullptr;
    recognizer->_touches.reserve(
        static_cast<std::size_t>(std::max(recognizer->MaxTouches, 1)));  // a touch allocates nothing
    _recognizers.push_back(std::move(recognizer));
}

void TouchService::RemoveRecognizer(GestureRecognizer& recognizer) {
    if (recognizer._service != this) return;
    // Cleared before the erase, which may free the recognizer. A walk under way that still holds
    // it then skips it through Present.
    recognizer._service = nullptr;
    std::erase_if(_recognizers, [&](const auto& r) { return r.get() == &recognizer; });
}

std::size_t TouchService::RecognizerCount() const {
    // Recognizers whose owner has gone stay in the list until the next DropGone, so the list's
    // size could be too high.
    return static_cast<std::size_t>(
        std::count_if(_recognizers.begin(), _recognizers.end(), [this](const auto& r) { return Present(*r); }));
}

bool TouchService::Present(const GestureRecognizer& r) const {
    return r._service == this && (!r._owner || r._owner->alive);
}

// The list as it stands, to walk while callbacks add or remove recognizers. Each nesting depth has
// its own copy, kept with its memory for the next walk, so that a steady frame allocates nothing.
TouchService::Snapshot::Snapshot(TouchService& service) : _service(service) {
    auto& copies = service._snapshots;
    // The lists are held by pointer, so growing this vector for a deeper walk leaves the outer
    // walks' lists where they are.
    if (copies.size() <= service._snapshotDepth) copies.push_back(std::make_unique<List>());
    _list = copies[service._snapshotDepth++].get();
    // The copy shares ownership: a recognizer removed during the walk lives at least until the
    // walk ends.
    _list->assign(service._recognizers.begin(), service._recognizers.end());
}

TouchService::Snapshot::~Snapshot() {
    // Lets go of the recognizers but keeps the list's memory.
    _list->clear();
    --_service._snapshotDepth;
}

void TouchService::DropGone() {
    for (auto& r : _recognizers)
        if (!Present(*r)) r->_service = nullptr;
    std::erase_if(_recognizers, [](const auto& r) { return r->_service == nullptr; });
}

// SDL gives finger positions from 0 to 1 across the window.
Vector2 TouchService::FingerPosition(const SDL_TouchFingerEvent& finger) {
    const Vector2 size = WindowSize();
    return {finger.x * size.x, finger.y * size.y};
}

bool TouchService::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of finger touches. They are skipped here, or one
            // finger would count as two touches.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _mouseTouch)
                return false;
            _mouseTouch = InjectDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseTouch) return false;
            Queue(Kind::Move, *_mouseTouch,
                  Vector2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseTouch)
                return false;
            Queue(Kind::Up, *_mouseTouch,
                  Vector2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            // Can be forgotten before the lift is applied, because the queued report carries the
            // id; a new press gets a new one.
            _mouseTouch.reset();
            return true;
        case SDL_FINGERDOWN: {
            // The reverse case: finger events that SDL makes from the mouse.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            // A finger id is only unique within its touch device, so the key holds both.
            const std::pair<std::int64_t, std::int64_t> key{event.tfinger.touchId, event.tfinger.fingerId};
            if (_fingers.count(key)) return false;
            _fingers[key] = InjectDown(FingerPosition(event.tfinger));
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const auto it = _fingers.find({event.tfinger.touchId, event.tfinger.fingerId});
            if (it == _fingers.end()) return false;
            const bool up = event.type == SDL_FINGERUP;
            Queue(up ? Kind::Up : Kind::Move, it->second, FingerPosition(event.tfinger));
            if (up) _fingers.erase(it);
            return true;
        }
        case SDL_KEYDOWN: {
            if (event.key.repeat) return false;
            const SDL_Keycode key = event.key.keysym.sym;
            const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
            // Space and Enter share one touch: while either holds it, the other starts nothing.
            if ((key == SDLK_SPACE || enter) && !_spaceTouch) {
                _spaceTouch = PressAsKey(!enter);
                if (!_spaceTouch) return false;
                // Remembered so that releasing the other key does not lift the touch.
                _touchKey = key;
                return true;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                Input::PressBack();
                return true;
            }
            return false;
        }
        case SDL_KEYUP:
            if (event.key.keysym.sym != _touchKey || !_spaceTouch) return false;
            InjectUp(*_spaceTouch);
            _spaceTouch.reset();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMOVED: return _pad.HandleEvent(event);
        default: return false;
    }
}

std::optional<int> TouchService::PressAsKey(bool tapsWithoutControl) {
    // A control to be pressed by keys takes the press where it is; else a tap goes to the middle of
    // the window, as a finger would.
    const std::optional<Vector2> control = _keyTarget ? _keyTarget() : std::nullopt;
    // Space passes true and presses the middle, (400, 300) in an 800 by 600 window; Enter passes
    // false and does nothing without a control.
    if (!control && !tapsWithoutControl) return std::nullopt;
    return InjectDown(control ? *control : WindowSize() * 0.5f);
}

// The id is given out at once, so a caller can queue moves and the lift before the press itself
// has been applied.
int TouchService::InjectDown(Vector2 position) {
    const int id = _nextId++;
    Queue(Kind::Down, id, position);
    return id;
}

void TouchService::InjectMove(int touchId, Vector2 position) { Queue(Kind::Move, touchId, position); }

// Without a position, the touch lifts where it was last reported.
void TouchService::InjectUp(int touchId) { Queue(Kind::Up, touchId, std::nullopt); }

void TouchService::Queue(Kind kind, int id, std::optional<Vector2> position) {
    _pending.push_back({kind, id, position, kind == Kind::Down && _hold});
}

// Presses already queued are held too, not just later ones. Ending the hold releases none of those
// marked: a held touch stays hidden from the filter and the recognizers until it lifts.
void TouchService::HoldNewTouches(bool hold) {
    _hold = hold;
    if (!hold) return;
    for (Pending& p : _pending)
        if (p.kind == Kind::Down) p.held = true;
}

std::vector<Touch> TouchService::ActiveTouches() const {
    std::vector<Touch> out;
    out.reserve(_touches.size());
    for (const Live& l : _touches) out.push_back(l.touch);
    return out;
}

void TouchService::ProcessInput() {
    static_assert(static_cast<int>(Kind::Up) == static_cast<int>(InputReport::Up),
                  "a report's kind is its queued kind");
    // Comes first, so that BackPressed below already answers for this frame.
    Input::BeginFrame();
    if (_observer && Input::BackPressed()) _observer(InputReport::Back, 0, {});
    DropGone();
    // All reports of one input point share this time, so a press and lift queued together last 0
    // seconds.
    const double now = Time::RealTime();
    // Reports queued by a callback wait for the next input point.
    _applying.swap(_pending);
    for (const Pending& p : _applying) {
        if (_observer) _observer(static_cast<InputReport>(p.kind), p.id, p.position.value_or(Vector2{}));
        Apply(p, now);
    }
    // Must be empty before the next swap, or old reports would return to the queue and be applied
    // again.
    _applying.clear();
    for (const auto& r : Snapshot(*this))
        if (Present(*r)) r->Tick(now);
}

void TouchService::Apply(const Pending& report, double now) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Live& l) { return l.touch.id == report.id; });
    if (report.kind == Kind::Down) {
        if (it != _touches.end()) return;
        Live live;
        live.touch.id = report.id;
        live.touch.position = live.touch.startPosition = report.position.value_or(Vector2{});
        live.touch.startTime = live.touch.time = now;
        live.touch.phase = TouchPhase::Began;
        live.held = report.held;
        // A held touch is still recorded, so that its later moves and lift find it and end
        // quietly.
        if (live.held) {
            _touches.push_back(live);
            return;
        }
        if (_filter)
            Lifecycle::Guard([&] { live.takenByUi = _filter(live.touch.id, live.touch.position, TouchPhase::Began); });
        // A press soon after the UI's last lift and close to it also goes to the UI, even if the
        // filter declined it, so the second tap of a double tap does not reach the recognizers.
        // The tiny addition keeps rounding from rejecting a gap exactly at the limit.
        if (!live.takenByUi && _uiLift && now - _uiLift->first <= DoubleTapSeconds + 1e-9 &&
            (live.touch.position - _uiLift->second).Magnitude() <= DoubleTapUnits * DistanceUnit())
            live.takenByUi = true;
        // Recorded before the offers, so ActiveTouches includes it when a recognizer's callback
        // asks.
        _touches.push_back(live);
        if (live.takenByUi) return;
        for (const auto& r : Snapshot(*this))
            if (Present(*r)) r->Offer(live.touch);
        return;
    }
    if (it == _touches.end()) return;
    Touch touch = it->touch;
    if (report.position) touch.position = *report.position;
    touch.time = now;
    touch.phase = report.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Moved;
    // Both flags are read now because the erase below invalidates the iterator.
    const bool ui = it->takenByUi;
    const bool held = it->held;
    if (report.kind == Kind::Up)
        _touches.erase(it);
    else
        it->touch = touch;
    if (held) return;
    if (_filter) Lifecycle::Guard([&] { _filter(touch.id, touch.position, touch.phase); });
    // This includes touches the UI got through the double tap rule, so each quick tap in a run
    // extends the claim to the next.
    if (ui && report.kind == Kind::Up) _uiLift.emplace(now, touch.position);
    if (ui) return;
    for (const auto& r : Snapshot(*this)) {
        if (!Present(*r)) continue;
        if (report.kind == Kind::Up)
            r->Lift(touch);
        else
            r->Move(touch);
    }
}

void TouchService::Report(GestureRecognizer& recognizer, GestureState previous) {
    // Read before the callback, which could change it.
    const GestureState state = recognizer._state;
    if (recognizer._callback) Lifecycle::Guard([&] { recognizer._callback(&recognizer); });
    // Counts each gesture once. A long press cancels the others at Began, and its Ended, coming
    // after Executing, does not count again; a tap that skips Began counts when it goes from
    // Possible to Ended.
    const bool recognized =
        state == GestureState::Began || (state == GestureState::Ended && previous == GestureState::Possible);
    if (!recognized || recognizer.Simultaneous) return;
    for (const auto& other : Snapshot(*this))
        if (other.get() != &recognizer && !other->Simultaneous && Present(*other)) other->Cancel();
}

void TouchService::Render() {
    // The drawer gets a copy of every live touch, held ones and the UI's included.
    if (_showTouches && _drawer && !_touches.empty()) _drawer(ActiveTouches());
}

}  // namespace engine
