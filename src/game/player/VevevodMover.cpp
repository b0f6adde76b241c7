#include "game/player/VevevodMover.h"

#include <string>

#include "engine/platform/Log.h"

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneData.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/PathMover.h"
#include "game/core/SideBorder.h"

static engine::Registration<VevevodMover> reg("VevevodMover", [](auto& t) {
    t.Field("Frog", &VevevodMover::Frog)
        .Field("Speed", &VevevodMover::Speed)
        .Field("Angle", &VevevodMover::Angle)
        .Field("MinT", &VevevodMover::MinT);
});

namespace {
constexpr float AimRayLength = 100.0f;  // world units

constexpr auto TouchByGesture = static_cast<void (VevevodMover::*)(engine::GestureRecognizer*)>(&VevevodMover::HandleTouch);
constexpr auto TouchByTap = static_cast<void (VevevodMover::*)()>(&VevevodMover::HandleTouch);
constexpr auto ResetAtLanding = static_cast<void (VevevodMover::*)(engine::Vector2)>(&VevevodMover::ResetCrosshair);
constexpr auto ResetAfterFail = static_cast<void (VevevodMover::*)()>(&VevevodMover::ResetCrosshair);

// The signed angle of the shared math, evaluated in double: in float, a first ray at exactly
// 50 degrees gives a bounce of 9.99999 degrees and would lose the bounce it has.
double SignedAngleFromUp(engine::Vector2 w) {
    const double x = w.x, y = w.y;
    const double denominator = std::sqrt(x * x + y * y);
    if (denominator < 1e-15) return 0.0;
    const double cosine = std::fmax(-1.0, std::fmin(1.0, y / denominator));
    const double angle = std::acos(cosine) * 180.0 / 3.14159265358979323846;
    return -x < 0.0 ? -angle : angle;  // cross product of up and w is -w.x
}
}  // namespace

void VevevodMover::AtCreation() {
    _mover = GetComponent<PathMover>();
    if (!Frog) throw engine::NullReferenceError("Frog not set!");
}

void VevevodMover::WhenEnabled() {
    TouchGestureEvents::OnTouch.Subscribe<TouchByGesture>(this);
    FreezeTutorialEvents::OnTap.Subscribe<TouchByTap>(this);
    LevelTrackerEvents::OnAfterInit.Subscribe<&VevevodMover::StartMoving>(this);
    FrogLandDetectorEvents::OnAfterLand.Subscribe<ResetAtLanding>(this);
    PlatformPositionerEvents::OnFail.Subscribe<ResetAfterFail>(this);
}

void VevevodMover::WhenDisabled() {
    TouchGestureEvents::OnTouch.Unsubscribe<TouchByGesture>(this);
    FreezeTutorialEvents::OnTap.Unsubscribe<TouchByTap>(this);
    LevelTrackerEvents::OnAfterInit.Unsubscribe<&VevevodMover::StartMoving>(this);
    FrogLandDetectorEvents::OnAfterLand.Unsubscribe<ResetAtLanding>(this);
    PlatformPositionerEvents::OnFail.Unsubscribe<ResetAfterFail>(this);
}

void VevevodMover::HandleTouch(engine::GestureRecognizer* /*gesture*/) { _didTouch = true; }

void VevevodMover::HandleTouch() { _didTouch = true; }

void VevevodMover::StartMoving() {
    _didStart = true;
    ResetCrosshair(Frog->Position());
}

void VevevodMover::ResetCrosshair(engine::Vector2 pos) {
    if (!_didStart) return;
    _frogPos = pos;
    ResetCrosshair();
}

// A rejected placement asks for a new aim from inside a handler of our own OnReset. Nested, every
// rejection would deepen the call chain, and a long run of them would exhaust the stack. So a reset
// asked for while one runs is only counted, and the outermost reset runs them in a loop, keeping the
// nested order exactly: after a handler returns, each reset it asked for runs to its end (drawing its
// aim and raising OnReset to every handler, its own retries included) before the interrupted raise
// goes on with its remaining handlers, which still see the failed aim's path. Raises in progress wait
// on a heap stack; one whose handlers are all done is dropped at once, so when the positioner is the
// last handler of OnReset the stack stays flat. The one visible difference from nesting: handlers
// of PlatformPositioner.OnFail subscribed after this one run before the new aim, not after it.
void VevevodMover::ResetCrosshair() {
    ++_resetsAsked;
    if (_isResetting) return;
    _isResetting = true;
    struct Unwind {
        VevevodMover& self;
        ~Unwind() {
            self._resets.clear();
            self._resetsAsked = 0;
            self._isResetting = false;
        }
    } unwind{*this};

    std::int64_t aims = 0;
    for (;;) {
        for (; _resetsAsked > 0; --_resetsAsked) _resets.emplace_back();
        if (_resets.empty()) break;
        PendingReset& top = _resets.back();
        if (!top.walk) {
            // A frog wedged where no place can ever be found would otherwise hang the game here:
            // past this many aims in one go, the last aim stays and play goes on.
            if (++aims > MaxAimsPerReset) {
                engine::Log::Error("No place for the next platform after " + std::to_string(MaxAimsPerReset) + " aims");
                break;
            }
            _resets.pop_back();
            DrawAim();
            if (OnReset) {
                PendingReset& raise = _resets.emplace_back(PendingReset{std::nullopt, _path, _frogPos});
                raise.walk.emplace(OnReset.StartWalk());
            }
            continue;
        }
        top.walk->Step(top.path, top.frogPos);  // a reset asked for here only counts up _resetsAsked
        if (top.walk->Done()) _resets.pop_back();
    }
}

void VevevodMover::DrawAim() {
    Angle = GetRandomAngle(_frogPos);
    _time = 0.0f;
    _didTouch = false;
    _isStop = false;
    _path = GetPath();
}

float VevevodMover::GetRandomAngle(engine::Vector2 frogPos) {
    return frogPos.x > 0.0f ? engine::Random::Range(-80.0f, 0.0f) : engine::Random::Range(0.0f, 80.0f);
}

AimedPath VevevodMover::GetPath() const {
    std::vector<engine::Vector2> path;
    const engine::Vector2 dir = engine::math::Rotate(engine::Vector2::Up(), -Angle).Normalized();
    const engine::RaycastHit2D hit = AddPathPart(Frog->Position(), dir, path);
    if (!hit.collider || !hit.collider->Owner().GetComponent<SideBorder>()) return MakePath(std::move(path));
    const engine::Vector2 next = NextDir(dir).Normalized();
    if (next.Magnitude() < std::numeric_limits<float>::denorm_min()) return MakePath(std::move(path));
    AddPathPart(hit.point, next, path);
    return MakePath(std::move(path));
}

engine::RaycastHit2D VevevodMover::AddPathPart(engine::Vector2 start, engine::Vector2 dir,
                                               std::vector<engine::Vector2>& path) {
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(start, dir, AimRayLength, engine::Physics2D::DefaultRaycastLayers);
    path.push_back(hit.point - start);
    return hit;
}

engine::Vector2 VevevodMover::NextDir(engine::Vector2 dir) {
    using engine::math::Perpendicular;
    using engine::math::Rotate;
    if (dir.x < 0.0f) {
        const engine::Vector2 w = Rotate(-Perpendicular(dir), 30.0f);
        return SignedAngleFromUp(w) > -10.0 ? engine::Vector2::Zero() : w;
    }
    const engine::Vector2 w = Rotate(Perpendicular(dir), -30.0f);
    return SignedAngleFromUp(w) < 10.0 ? engine::Vector2::Zero() : w;
}

float VevevodMover::CalcT() const { return MinT + std::fabs(std::sin(_time * Speed)) * (1.0f - MinT); }

void VevevodMover::EveryFrame() { _time += engine::Time::DeltaTime(); }

void VevevodMover::EveryFixedStep() {
    if (_isStop) return;
    const float t = CalcT();
    _mover->MoveToT(_frogPos, _path, t, true);
    if (OnMove) OnMove.Raise(t);
    if (_didTouch) {
        _isStop = true;
        if (OnTarget) OnTarget.Raise(_path, t);
    }
}
