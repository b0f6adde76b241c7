/*
 * Checks this platform's height against the start of each frog jump and, unless the platform is
 * higher, swaps it for its poof.
 */
#include "game/core/PlatformDestroyer.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleEffect.h"

static engine::Registration<PlatformDestroyer> reg("PlatformDestroyer",
                                                   [](auto& t) { t.Field("Poof", &PlatformDestroyer::Poof); });

void PlatformDestroyer::AtCreation() {
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    Poof->Owner().SetActive(false);
}

void PlatformDestroyer::DeclareHandlers(engine::Handlers& h) {
    h.On<&PlatformDestroyer::DestoryIfUnderFrog>(FrogMoverEvents::OnJump, this);
}

void PlatformDestroyer::DestoryIfUnderFrog(engine::Vector2 frogJumpStartPos) {
    // Equal heights count as under the frog: for a jump from y 2, platforms at 2 and 1.5 go, one
    // at 2.5 stays.
    if (_rigidbody2D->Position().y > frogJumpStartPos.y) return;
    engine::SceneObject& poof = Poof->Owner();
    poof.SetActive(true);
    // The poof outlives the platform it leaves.
    poof.GetTransform().SetParent(GetTransform().Parent(), true);
    // Comes after the reparenting, or the poof would be destroyed as a child.
    engine::Destroy(Owner());
}
