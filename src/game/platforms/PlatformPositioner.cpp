#include "game/platforms/PlatformPositioner.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/events/Handlers.h"
#include "engine/math/MathOps.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/SideBorder.h"
#include "game/platforms/PlatformCreator.h"
#include "game/player/PathMover.h"

static engine::Registration<PlatformPositioner> reg("PlatformPositioner",
                                                    [](auto& t) { t.Field("Frog", &PlatformPositioner::Frog); });

namespace {
constexpr float MinT = 0.7f;  // path parameter range of the probe point
constexpr float MaxT = 1.0f;
constexpr float LookLean = 10.0f;        // degrees the look-down leans toward the path's heading
constexpr float LookExtra = 0.5f;        // world units beyond one frog height, shortest look
constexpr float LookFrogHeights = 3.0f;  // longest look, in frog heights
constexpr float MinRise = 1.2f;          // least rise of the platform centre, in frog heights
constexpr float SideClearance = 0.05f;   // world units before a side border
constexpr float SideTouch = 1e-3f;       // world units: a border this close is touched, beyond a ray's sight
}  // namespace

void PlatformPositioner::AtCreation() {
    const engine::Bounds2D bounds = Frog->GetBounds();
    _frogWidth = bounds.size.x;
    _frogHeight = bounds.size.y;
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    _mover = GetComponent<PathMover>();
}

void PlatformPositioner::DeclareHandlers(engine::Handlers& h) {
    h.On<&PlatformPositioner::PositionNextPlatform>(VevevodMoverEvents::OnReset, this);
}

// One attempt per aim; a rejection makes the Vevevod draw a new aim, which comes back here.
void PlatformPositioner::PositionNextPlatform(AimedPath path, engine::Vector2 frogPos) {
    _frogPos = frogPos;
    _rigidbody2D->SetPosition(frogPos);
    engine::Vector2 pos;
    const engine::RaycastHit2D hit = RandomRaycast(path, pos);
    if (hit.collider || IsTooLow(pos) || IsTooCloseToSides(pos)) {
        if (OnFail) OnFail.Raise();
        return;
    }
    if (OnSelectPos) OnSelectPos.Raise(pos, _t);
}

engine::RaycastHit2D PlatformPositioner::RandomRaycast(const AimedPath& path, engine::Vector2& pos) {
    const float t = engine::Random::Range(MinT, MaxT);
    _t = t;
    const engine::Vector2 dir = _mover->MoveToT(_frogPos, path, t, true);
    const float lean = dir.x > 0.0f ? LookLean : -LookLean;
    const engine::Vector2 rayDir = engine::math::Rotate(engine::Vector2::Down(), lean);
    const float length = engine::Random::Range(_frogHeight + LookExtra, LookFrogHeights * _frogHeight);
    const engine::Vector2 origin = _rigidbody2D->Position();
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(origin, rayDir, length, engine::Physics2D::DefaultRaycastLayers);
    pos = origin + rayDir * length;
    return hit;
}

bool PlatformPositioner::IsTooLow(engine::Vector2 pos) const { return _frogPos.y > pos.y - MinRise * _frogHeight; }

bool PlatformPositioner::IsTooCloseToSides(engine::Vector2 pos) const {
    return IsOnSide(pos) || IsCloseToSide(pos, engine::Vector2::Right()) || IsCloseToSide(pos, engine::Vector2::Left());
}

// A ray never reports a collider that contains or touches its start, so the side rays cannot see a
// border the candidate sits on or in; that border is within any reach.
bool PlatformPositioner::IsOnSide(engine::Vector2 pos) const {
    for (engine::Collider2D* c :
         engine::Physics2D::OverlapCircleAll(pos, SideTouch, engine::Physics2D::DefaultRaycastLayers))
        if (c->Owner().GetComponent<SideBorder>()) return true;
    return false;
}

bool PlatformPositioner::IsCloseToSide(engine::Vector2 pos, engine::Vector2 dir) const {
    const float reach = _frogWidth + PlatformCreator::Instance->CurrWidth() * 0.5f + SideClearance;
    for (const engine::RaycastHit2D& hit :
         engine::Physics2D::RaycastAll(pos, dir, reach, engine::Physics2D::DefaultRaycastLayers))
        if (hit.collider && hit.collider->Owner().GetComponent<SideBorder>()) return true;
    return false;
}
