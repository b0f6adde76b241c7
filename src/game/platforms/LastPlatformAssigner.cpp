/*
 * Reshapes the platform that the level tracker reports as the last one. The ground platform's
 * scale is read once at creation and kept, so later changes to the ground platform have no effect
 * here.
 */
#include "game/platforms/LastPlatformAssigner.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/LastPlatform.h"
#include "game/platforms/LastPlatformSpriteFixer.h"

static engine::Registration<LastPlatformAssigner> reg("LastPlatformAssigner", [](auto& t) {
    t.Field("GroundPlatform", &LastPlatformAssigner::GroundPlatform);
});

void LastPlatformAssigner::AtCreation() {
    if (!GroundPlatform) throw engine::NullReferenceError("GroundPlatform not set!");
    const engine::Vector3 s = GroundPlatform->GetTransform().LocalScale();
    _scale = {s.x, s.y};
}

void LastPlatformAssigner::DeclareHandlers(engine::Handlers& h) {
    h.On<&LastPlatformAssigner::BecomeLastPlatform>(LevelTrackerEvents::OnLastPlatform, this);
}

// The platform must already carry a rigid body and a LastPlatformSpriteFixer, since both are
// fetched and used directly.
void LastPlatformAssigner::BecomeLastPlatform(engine::SceneObject* platform) {
    platform->GetTransform().SetLocalScale({_scale.x, _scale.y, 0.0f});
    engine::Ref<engine::Rigidbody2D> body = platform->GetComponent<engine::Rigidbody2D>();
    // Only x changes: the platform moves to the centre line and keeps the height it was created
    // at.
    body->SetPosition({0.0f, body->Position().y});
    platform->AddComponent<LastPlatform>();
    engine::Ref<LastPlatformSpriteFixer>(platform->GetComponent<LastPlatformSpriteFixer>())->FixSprites();
}
