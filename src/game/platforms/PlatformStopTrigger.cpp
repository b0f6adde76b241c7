/*
 * Raises OnStop once, when a frog whose body is not kinematic is inside the trigger of a moving
 * platform. Enter and stay reports take the same path, so a frog that was kinematic on entering is
 * still noticed later.
 */
#include "game/platforms/PlatformStopTrigger.h"

#include "engine/core/FieldCodecs.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/platforms/PlatformMover.h"
#include "game/player/FrogMover.h"

void PlatformStopTrigger::StopOnDroppingFrog(engine::Collider2D& other) {
    if (_didStop) return;
    // Asked every step while something stays inside: what it is is looked up once per collider.
    if (_seen.Get() != &other) {
        _seen = &other;
        _seenIsFrog = other.Owner().GetComponent<FrogMover>() != nullptr;
        _seenBody = _seenIsFrog ? other.Owner().GetComponent<engine::Rigidbody2D>() : nullptr;
    }
    if (!_seenIsFrog) return;
    engine::Rigidbody2D* frogBody = _seenBody.Get();
    if (!frogBody) throw engine::NullReferenceError("The frog has no 2D rigid body");
    // Asked on each report and not kept with the lookup, since FrogMover makes the body dynamic
    // only when the fall begins.
    if (frogBody->IsKinematic()) return;
    bool moving = false;
    // The mover may sit on this object or on any ancestor, so the search climbs until it finds
    // one.
    for (engine::Transform* t = &GetTransform(); t && !moving; t = t->Parent())
        moving = t->Owner().GetComponent<PlatformMover>() != nullptr;
    if (!moving) return;
    if (OnStop) OnStop.Raise();
    _didStop = true;
}

static engine::Registration<PlatformStopTrigger> reg("PlatformStopTrigger");
