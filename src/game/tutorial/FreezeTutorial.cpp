/*
 * Stops the clock when the sweep's path parameter meets the one saved for the next platform, and
 * starts it again on a tap. SaveT stores the target and FreezeOnT compares each move with it, but
 * only while _isOn is set. TurnOn sets that flag after the menu hides and again after the first
 * landing; UnFreeze clears it.
 */
#include "game/tutorial/FreezeTutorial.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/events/Handlers.h"

using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

static engine::Registration<FreezeTutorial> reg("FreezeTutorial", [](auto& t) {
    t.Field("Hand", &FreezeTutorial::Hand)
        .Field("VeveVod", &FreezeTutorial::VeveVod)
        .Operation("UnFreeze", &FreezeTutorial::UnFreeze);
});

void FreezeTutorial::AtCreation() {
    if (!Hand || !VeveVod) throw engine::NullReferenceError("Object reference not set to an instance of an object");
}

void FreezeTutorial::DeclareHandlers(engine::Handlers& h) {
    h.On<&FreezeTutorial::ToggleFreezeTutorial>(LevelTrackerEvents::OnNewLevel, this)
        .On<&FreezeTutorial::TurnOnAfterStart>(StartMenuEvents::OnHide, this)
        .On<&FreezeTutorial::SaveT>(PlatformPositionerEvents::OnSelectPos, this)
        .On<&FreezeTutorial::FreezeOnT>(VevevodMoverEvents::OnMove, this)
        .On<&FreezeTutorial::HandleLand>(FrogLandDetectorEvents::OnLand, this);
}

void FreezeTutorial::ToggleFreezeTutorial(std::int32_t level, std::int32_t /*size*/) {
    if (level != 1) {
        engine::Destroy(Owner());
        return;
    }
    // Reached on level 1 only; TextTutorialToggler takes this event as leave to show its hint.
    if (OnWillShow) OnWillShow.Raise();
}

void FreezeTutorial::TurnOnAfterStart() { StartRoutine(TurnOn(StartDelay)); }

engine::Routine FreezeTutorial::TurnOn(float delay) {
    co_await engine::WaitRealSeconds(delay);  // real time: the player's first seconds, whatever the time scale
    _isOn = true;
}

void FreezeTutorial::SaveT(engine::Vector2 /*pos*/, float t) { _t = t; }

void FreezeTutorial::FreezeOnT(float t) {
    // With _t at 0.50, a move to 0.52 is 0.02 away and freezes; at 0.54 the gap is 0.04 and time
    // runs on.
    if (_isOn && std::fabs(_t - t) <= FreezeDistance) Freeze();
}

void FreezeTutorial::Freeze() {
    // Raised before the time scale drops to 0, so listeners are called while game time still runs.
    if (OnBeforeFreeze) OnBeforeFreeze.Raise();
    _isFreeze = true;
    Hand->SetActive(true);
    engine::Time::SetTimeScale(0.0f);
    VeveVod->UpdateMode = engine::AnimatorUpdateMode::RealTime;  // the Vevevod keeps hovering while time stands
}

void FreezeTutorial::UnFreeze() {
    // A call outside a freeze must not touch the time scale, which slow motion also sets, nor
    // raise OnTap.
    if (!_isFreeze) return;
    _isFreeze = false;
    engine::Time::SetTimeScale(1.0f);
    Hand->SetActive(false);
    _isOn = false;
    VeveVod->UpdateMode = engine::AnimatorUpdateMode::Normal;
    // Raised last, so listeners find time running and the tutorial disarmed.
    if (OnTap) OnTap.Raise();
}

void FreezeTutorial::HandleLand(engine::Vector2, engine::SceneObject*, bool) {
    _landCount = _landCount + 1;
    if (_landCount < 2)
        StartRoutine(TurnOn(LandDelay));
    else
        engine::Destroy(Owner());
}
