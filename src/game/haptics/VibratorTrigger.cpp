/*
 * Maps game events to calls on the scene's Vibrator. The handlers are static and hold no state, so
 * they are bound without an object, and whether a tap is really felt is decided in Vibrator, where
 * the settings switch also ends up.
 */
#include "game/haptics/VibratorTrigger.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "game/core/GameEvents.h"
#include "game/haptics/Vibrator.h"

static engine::Registration<VibratorTrigger> reg("VibratorTrigger");

void VibratorTrigger::DeclareHandlers(engine::Handlers& h) {
    // LightVibration and HeavyVibration are overloaded, so each cast picks the one whose
    // parameters match its event; a bare name would be ambiguous as a template argument.
    constexpr auto lightAt = static_cast<void (*)(engine::Vector2)>(&LightVibration);
    constexpr auto light = static_cast<void (*)()>(&LightVibration);
    constexpr auto heavyAt = static_cast<void (*)(engine::Vector2, engine::SceneObject*, bool)>(&HeavyVibration);
    constexpr auto heavy = static_cast<void (*)()>(&HeavyVibration);
    h.On<lightAt>(FrogMoverEvents::OnJump)
        .On<lightAt>(FrogMoverEvents::OnFall)
        .On<light>(FrogMoverEvents::OnBounce)
        .On<light>(RunOverTriggerEvents::OnRunOver)
        .On<heavyAt>(FrogLandDetectorEvents::OnLand)
        .On<heavy>(LevelCompleteEffectsEvents::OnShow)
        .On<&ToggleVibrations>(settings::SettingsVibrationsEvents::OnToggleVibrations);
}

// Instance is a checked reference: without a vibrator each of these fails with a null-reference error.
void VibratorTrigger::LightVibration(engine::Vector2) { Vibrator::Instance->VibrateLight(); }
void VibratorTrigger::LightVibration() { Vibrator::Instance->VibrateLight(); }
void VibratorTrigger::HeavyVibration(engine::Vector2, engine::SceneObject*, bool) {
    Vibrator::Instance->VibrateHeavy();
}
// Answers the effects' OnShow, which LevelCompleteEffects raises after its delay, so a completed
// level gives this tap as well as the landing's.
void VibratorTrigger::HeavyVibration() { Vibrator::Instance->VibrateHeavy(); }
void VibratorTrigger::ToggleVibrations(bool isOn) { Vibrator::Instance->ToggleVibrations(isOn); }
