/*
 * Answers a run-over event, or the DestroyFrog operation, by placing an explosion at the frog's
 * body and then switching the frog off.
 */
#include "game/player/FrogDestroyer.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Rigidbody2D.h"

static engine::Registration<FrogDestroyer> reg("FrogDestroyer", [](auto& t) {
    t.Field("ExplosionTemplate", &FrogDestroyer::ExplosionTemplate)
        .Field("ExplodeDeltaY", &FrogDestroyer::ExplodeDeltaY)
        .Unit("world units")
        .Operation("DestroyFrog", &FrogDestroyer::DestroyFrog);
});

void FrogDestroyer::AtCreation() { _rigidbody2D = GetComponent<engine::Rigidbody2D>(); }

void FrogDestroyer::DeclareHandlers(engine::Handlers& h) {
    h.On<&FrogDestroyer::DestroyFrog>(RunOverTriggerEvents::OnRunOver, this);
}

void FrogDestroyer::DestroyFrog() {
    // With the body at (2, 3) and ExplodeDeltaY at 0.5, the explosion appears at (2, 3.5).
    const engine::Vector2 pos = _rigidbody2D->Position() + engine::Vector2(0.0f, ExplodeDeltaY);
    // A root object, so it stays when the frog goes.
    ExplosionTemplate.Instantiate(engine::Vector3(pos.x, pos.y, 0.0f), 0.0f, nullptr);
    // Deactivated rather than destroyed, so other components that refer to the frog still have an
    // object to refer to.
    Owner().SetActive(false);
}
