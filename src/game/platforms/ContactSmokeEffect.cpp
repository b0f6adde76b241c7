/*
 * Copies the smoke effect to the frog's position at each contact event; the platform and the
 * last-platform flag play no part.
 */
#include "game/platforms/ContactSmokeEffect.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/events/Handlers.h"

static engine::Registration<ContactSmokeEffect> reg("ContactSmokeEffect",
                                                    [](auto& t) { t.Field("Smoke", &ContactSmokeEffect::Smoke); });

void ContactSmokeEffect::AtCreation() {
    // An unset template stops the component at creation instead of at the first contact in the
    // middle of play.
    if (!Smoke) throw engine::NullReferenceError("Smoke not set!");
}

void ContactSmokeEffect::DeclareHandlers(engine::Handlers& h) {
    h.On<&ContactSmokeEffect::ShowSmoke>(FrogLandDetectorEvents::OnContact, this);
}

void ContactSmokeEffect::ShowSmoke(engine::Vector2 froglandpos, engine::SceneObject*, bool) {
    Smoke.Instantiate(engine::Vector3(froglandpos.x, froglandpos.y, 0.0f), 0.0f, &GetTransform());
}
