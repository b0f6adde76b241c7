/*
 * Switches a figure's object on and off in answer to game events, restarting an effect object each
 * time. Both event handlers ignore the data they are given and meet in one shared toggle, while
 * level completion destroys the owning object instead.
 */
#include "game/player/VevevodToggler.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"

static engine::Registration<VevevodToggler> reg("VevevodToggler", [](auto& t) {
    t.Field("Effect", &VevevodToggler::Effect)
        .Field("Vevevod", &VevevodToggler::Vevevod)
        .Operation("DestorySelf", &VevevodToggler::DestorySelf);
});

void VevevodToggler::AtCreation() {
    if (!Vevevod || !Effect) throw engine::NullReferenceError("Object reference not set to an instance of an object");
    // Hidden until the first OnReset. Set directly and not through Toggle, which would also start
    // the effect at creation.
    Vevevod->SetActive(false);
}

void VevevodToggler::DeclareHandlers(engine::Handlers& h) {
    h.On<&VevevodToggler::Show>(VevevodMoverEvents::OnReset, this)
        .On<&VevevodToggler::Hide>(FrogMoverEvents::OnFall, this)
        .On<&VevevodToggler::DestorySelf>(LevelTrackerEvents::OnLevelComplete, this);
}

void VevevodToggler::Show(const AimedPath&, engine::Vector2) { Toggle(true); }

void VevevodToggler::Hide(engine::Vector2) { Toggle(false); }

void VevevodToggler::DestorySelf() { engine::Destroy(Owner()); }

void VevevodToggler::Toggle(bool isShow) {
    // Off and on again, so the effect plays from its start even when the figure keeps its state.
    Effect->SetActive(false);
    Effect->SetActive(true);
    Vevevod->SetActive(isShow);
}
