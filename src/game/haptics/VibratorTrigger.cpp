#include "game/haptics/VibratorTrigger.h"

#include "engine/core/SceneData.h"
#include "game/core/GameEvents.h"
#include "game/haptics/Vibrator.h"

static engine::Registration<VibratorTrigger> reg("VibratorTrigger");

void VibratorTrigger::WhenEnabled() {
    constexpr auto lightAt = static_cast<void (*)(engine::Vector2)>(&LightVibration);
    constexpr auto light = static_cast<void (*)()>(&LightVibration);
    constexpr auto heavyAt = static_cast<void (*)(engine::Vector2, engine::SceneObject*, bool)>(&HeavyVibration);
    constexpr auto heavy = static_cast<void (*)()>(&HeavyVibration);
    FrogMoverEvents::OnJump.Subscribe<lightAt>();
    FrogMoverEvents::OnFall.Subscribe<lightAt>();
    FrogMoverEvents::OnBounce.Subscribe<light>();
    RunOverTriggerEvents::OnRunOver.Subscribe<light>();
    FrogLandDetectorEvents::OnLand.Subscribe<heavyAt>();
    LevelCompleteEffectsEvents::OnShow.Subscribe<heavy>();
    settings::SettingsVibrationsEvents::OnToggleVibrations.Subscribe<&ToggleVibrations>();
}

void VibratorTrigger::WhenDisabled() {
    constexpr auto lightAt = static_cast<void (*)(engine::Vector2)>(&LightVibration);
    constexpr auto light = static_cast<void (*)()>(&LightVibration);
    constexpr auto heavyAt = static_cast<void (*)(engine::Vector2, engine::SceneObject*, bool)>(&HeavyVibration);
    constexpr auto heavy = static_cast<void (*)()>(&HeavyVibration);
    FrogMoverEvents::OnJump.Unsubscribe<lightAt>();
    FrogMoverEvents::OnFall.Unsubscribe<lightAt>();
    FrogMoverEvents::OnBounce.Unsubscribe<light>();
    RunOverTriggerEvents::OnRunOver.Unsubscribe<light>();
    FrogLandDetectorEvents::OnLand.Unsubscribe<heavyAt>();
    LevelCompleteEffectsEvents::OnShow.Unsubscribe<heavy>();
    settings::SettingsVibrationsEvents::OnToggleVibrations.Unsubscribe<&ToggleVibrations>();
}

// Instance is a checked reference: without a vibrator each of these fails with a null-reference error.
void VibratorTrigger::LightVibration(engine::Vector2) { Vibrator::Instance->VibrateLight(); }
void VibratorTrigger::LightVibration() { Vibrator::Instance->VibrateLight(); }
void VibratorTrigger::HeavyVibration(engine::Vector2, engine::SceneObject*, bool) { Vibrator::Instance->VibrateHeavy(); }
void VibratorTrigger::HeavyVibration() { Vibrator::Instance->VibrateHeavy(); }
void VibratorTrigger::ToggleVibrations(bool isOn) { Vibrator::Instance->ToggleVibrations(isOn); }
