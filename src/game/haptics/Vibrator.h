#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"
#include "engine/platform/Haptics.h"

// The game's one way to the device's haptic feedback. It keeps the player's on/off choice and
// swallows whatever the device's calls throw, so a phone without haptics plays on in silence.
class Vibrator : public engine::Component {
public:
    static constexpr engine::TheOne<Vibrator> Instance{};  // the vibrator of the current scene

    void AtCreation() override;
    void OnFirstFrame() override;
    void WhenDestroyed() override;

    void VibrateLight();
    void VibrateMedium();
    void VibrateHeavy();
    void SuccessHapticFeedback();
    void FailureHapticFeedback();
    void SelectionHapticFeedback();
    void WarningHapticFeedback();
    void ToggleVibrations(bool isOn);

    bool IsBlocked() const { return _isBlocked; }

private:
    void Request(engine::HapticType type);
    void RunSafe(void (*action)());
    void RunSafe(void (*action)(int, bool), engine::HapticType hapticType);
    // One plain device vibration; nothing asks for it yet.
    [[maybe_unused]] void Vibrate();

    bool _isBlocked = false;  // haptics switched off: every request is dropped
    bool _didInitialize = false;
};
