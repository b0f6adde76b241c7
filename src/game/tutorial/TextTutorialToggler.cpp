/*
 * Shows the hint once two events have both come, in either order: the freeze tutorial's
 * permission, kept in _shouldShow, and the hiding of the start menu, kept in _didHide. Each
 * handler records its own event, and whichever comes second starts the show through
 * HandleHide(bool).
 */
#include "game/tutorial/TextTutorialToggler.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"

using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

static engine::Registration<TextTutorialToggler> reg("TextTutorialToggler", [](auto& t) {
    t.Field("ShowDelay", &TextTutorialToggler::ShowDelay).Unit("seconds of game time");
});

namespace {
// HandleHide is overloaded, so the cast picks the version without parameters; the bare name would
// not tell On which one is meant.
constexpr auto HideByMenu = static_cast<void (TextTutorialToggler::*)()>(&TextTutorialToggler::HandleHide);
}  // namespace

void TextTutorialToggler::AtCreation() {
    const auto& children = GetTransform().Children();
    if (children.empty()) throw engine::NullReferenceError("Object reference not set to an instance of an object");
    _tutorial = &children.front()->Owner();
    Hide({});
}

void TextTutorialToggler::DeclareHandlers(engine::Handlers& h) {
    h.On<&TextTutorialToggler::AllowShow>(FreezeTutorialEvents::OnWillShow, this)
        .On<HideByMenu>(StartMenuEvents::OnHide, this)
        .On<&TextTutorialToggler::Hide>(FrogMoverEvents::OnJump, this);
}

void TextTutorialToggler::AllowShow() {
    _shouldShow = true;
    if (_didHide) HandleHide(false);
}

void TextTutorialToggler::HandleHide() { HandleHide(true); }

void TextTutorialToggler::HandleHide(bool isDelayedShow) {
    _didHide = true;
    // A menu that hides before permission leaves only _didHide set and returns here; AllowShow
    // then calls again with false, which skips the delay.
    if (!_shouldShow || _willShow) return;
    _willShow = true;
    if (isDelayedShow)
        StartRoutine(DelayedShow());
    else
        Show();
}

engine::Routine TextTutorialToggler::DelayedShow() {
    co_await engine::WaitGameSeconds(ShowDelay);  // game time: waits out a freeze that comes first
    Show();
}

void TextTutorialToggler::Show() { _tutorial->SetActive(true); }

void TextTutorialToggler::Hide(engine::Vector2) {
    _shouldShow = false;
    _tutorial->SetActive(false);
}
