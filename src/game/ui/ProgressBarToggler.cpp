/*
 * Switches a list of pictures off on the start menu's show event and back on at its hide event.
 * Hide and Show both go through Toggle, so the pictures change as a group, and both are also
 * registered as named operations.
 */
#include "game/ui/ProgressBarToggler.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"

using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

static engine::Registration<ProgressBarToggler> reg("ProgressBarToggler", [](auto& t) {
    t.Field("Images", &ProgressBarToggler::Images)
        .Operation("Hide", &ProgressBarToggler::Hide)
        .Operation("Show", &ProgressBarToggler::Show);
});

void ProgressBarToggler::DeclareHandlers(engine::Handlers& h) {
    h.On<&ProgressBarToggler::Hide>(StartMenuEvents::OnShow, this)
        .On<&ProgressBarToggler::Show>(StartMenuEvents::OnHide, this);
}

void ProgressBarToggler::Hide() { Toggle(false); }
void ProgressBarToggler::Show() { Toggle(true); }

void ProgressBarToggler::Toggle(bool isShow) {
    for (auto& image : Images) image->SetEnabled(isShow);
}
