#include "game/player/VevevodMover.h"

#include <string>

#include "engine/events/Handlers.h"
#include "engine/platform/Log.h"

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/SideBorder.h"
#include "game/player/PathMover.h"

static engine::Registration<VevevodMover> reg("VevevodMover", [](auto& t) {
    t.Field("Frog", &VevevodMover::Frog)
        .Field("Speed", &VevevodMover::Speed)
        .Unit("radians per second of game time")
        .Field("Angle", &VevevodMover::Angle)
        .Unit("degrees")
        .Field("MinT", &VevevodMover::MinT)
        .Unit("0..1");
});

namespace {
constexpr float AimRayLength = 100.0f;  // world units

constexpr auto TouchByGesture =
    static_cast<void (VevevodMover::*)(engine::GestureRecognizer*)>(&VevevodMover::HandleTouch);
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

void VevevodMover::DeclareHandlers(engine::Handlers& h) {
    h.On<TouchByGesture>(TouchGestureEvents::OnTouch, this)
        .On<TouchByTap>(FreezeTutorialEvents::OnTap, this)
        .On<&VevevodMover::StartMoving>(LevelTrackerEvents::OnAfterInit, this)
        .On<ResetAtLanding>(FrogLandDetectorEvents::OnAfterLand, this)
        .On<ResetAfterFail>(PlatformPositionerEvents::OnFail, this);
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

// Draws a new aim and publishes it. A rejected placement asks for the next aim from inside a
// handler of this very OnReset; RaiseFlat runs that raise once the asking handler returns, so a long
// run of rejections does not deepen the call chain.
void VevevodMover::ResetCrosshair() {
    struct Outermost {
        bool& resetting;
        bool mine;
        ~Outermost() {
            if (mine) resetting = false;
        }
    } outermost{_isResetting, !_isResetting};
    if (outermost.mine) _aimsThisReset = 0;
    _isResetting = true;
    // A frog wedged where no place can ever be found would otherwise hang the game here:
    // past this many aims in one go, the last aim stays and play goes on.
    if (++_aimsThisReset > MaxAimsPerReset) {
        engine::Log::Error("No place for the next platform after " + std::to_string(MaxAimsPerReset) + " aims");
        return;
    }
    DrawAim();
    // Copies: the handlers of this aim still run after a retry has drawn the next one.
    const AimedPath path = _path;
    const engine::Vector2 frogPos = _frogPos;
    OnReset.RaiseFlat(path, frogPos);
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
