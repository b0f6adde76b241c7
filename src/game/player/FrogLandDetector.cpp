#include "game/player/FrogLandDetector.h"

#include <optional>

#include "engine/core/Errors.h"
#include "engine/core/Registry.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/LastPlatform.h"
#include "game/core/PlatformDestroyer.h"

static engine::Registration<FrogLandDetector> reg("FrogLandDetector");

namespace {
// Speeds up to this count as rest, world units per second (compared in double precision).
constexpr double RestSpeed = 0.000001;
// How far the frog's bottom may sink below a platform's top and still stand on it, world units:
// well above the physics' overlap at rest, well below a frog caught beside the platform's end.
constexpr float StandTolerance = 0.05f;
// A platform holds the frog up when their contact's normal points this much downward from the frog
// (1: straight down); a contact at the platform's end points sideways.
constexpr float MinStandNormal = 0.7f;

bool IsPlatform(const engine::Collider2D* collider) {
    return collider && collider->Owner().GetComponent<PlatformDestroyer>();
}

float PlatformY(engine::SceneObject& platform) {
    return engine::Ref<engine::Rigidbody2D>(platform.GetComponent<engine::Rigidbody2D>())->Position().y;
}
}  // namespace

void FrogLandDetector::AtCreation() {
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    _boxCollider2D = GetComponent<engine::BoxCollider2D>();
}

void FrogLandDetector::DeclareHandlers(engine::Handlers& h) {
    h.On<&FrogLandDetector::CheckLanding>(FrogMoverEvents::OnFall, this);
}

void FrogLandDetector::CheckLanding(engine::Vector2 /*frogFallPos*/) { StartRoutine(DelayedCheckLanding()); }

// Armed only from the next frame on, so a frog already resting where it fell is not landed at once.
engine::Routine FrogLandDetector::DelayedCheckLanding() {
    co_await engine::WaitEndOfFrame();
    _checkLanding = true;
    _checkContact = true;
}

void FrogLandDetector::WhenContactBegins(const engine::Contact2D& contact) {
    if (IsPlatform(contact.otherCollider)) FireOnContact(&contact.otherCollider->Owner());
}

void FrogLandDetector::FireOnContact(engine::SceneObject* platform) {
    if (!_checkContact) return;
    if (!platform) throw engine::NullReferenceError("The platform is not set");
    if (!(_rigidbody2D->Position().y > PlatformY(*platform))) return;
    _checkContact = false;
    if (OnContact) OnContact.Raise(_rigidbody2D->Position(), platform, LastPlatform::IsLastPlatform(platform));
}

void FrogLandDetector::EveryFixedStep() {
    if (!_checkLanding) return;
    if (static_cast<double>(_rigidbody2D->Velocity().Magnitude()) > RestSpeed) return;
    engine::SceneObject* platform = GetTouchingPlatform();
    if (!platform || _prevPlatform == platform) return;
    _checkLanding = false;
    _prevPlatform = platform;
    if (OnBeforeLand) OnBeforeLand.Raise(_rigidbody2D->Position());
    if (OnLand) OnLand.Raise(_rigidbody2D->Position(), platform, LastPlatform::IsLastPlatform(platform));
    if (OnAfterLand) OnAfterLand.Raise(_rigidbody2D->Position());
}

engine::SceneObject* FrogLandDetector::GetTouchingPlatform() const {
    // Only a platform the frog stands on counts: one that holds it up. One touched from below (the
    // frog glided up into it) would end the jump in mid-air, under a platform no aim can get past;
    // one touched at its end, the frog beside it (stopped dead for a step by hitting the end, or
    // wedged against a side border), would end it beside the platform. The frog then slides down
    // past the run-over area, which no longer watches a landed frog, and the game sticks.
    const float frogY = _rigidbody2D->Position().y;
    const float frogBottom = _boxCollider2D->GetBounds().Min().y;
    for (engine::Collider2D* other : _boxCollider2D->GetContacts()) {
        if (!IsPlatform(other) || !(frogY > PlatformY(other->Owner()))) continue;
        if (frogBottom < other->GetBounds().Max().y - StandTolerance) continue;
        const std::optional<engine::Vector2> normal = _boxCollider2D->ContactNormal(*other);
        if (normal && normal->y < -MinStandNormal) return &other->Owner();
    }
    return nullptr;
}
