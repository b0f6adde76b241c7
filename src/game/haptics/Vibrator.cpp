/*
 * Passes haptic requests to the platform backend through two guards: Request drops them while
 * vibrations are switched off, and RunSafe catches whatever the backend throws. The public Vibrate
 * and Feedback methods differ only in the HapticType they hand to Request. The backend is
 * initialized on the first frame and released on destruction.
 */
#include "game/haptics/Vibrator.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

static engine::Registration<Vibrator> reg("Vibrator", [](auto& t) {
    t.Operation("VibrateLight", &Vibrator::VibrateLight)
        .Operation("VibrateMedium", &Vibrator::VibrateMedium)
        .Operation("VibrateHeavy", &Vibrator::VibrateHeavy)
        .Operation("SuccessHapticFeedback", &Vibrator::SuccessHapticFeedback)
        .Operation("FailureHapticFeedback", &Vibrator::FailureHapticFeedback)
        .Operation("SelectionHapticFeedback", &Vibrator::SelectionHapticFeedback)
        .Operation("WarningHapticFeedback", &Vibrator::WarningHapticFeedback);
});

void Vibrator::AtCreation() { Instance.Claim(*this); }

void Vibrator::OnFirstFrame() {
    RunSafe([] { engine::Haptics::Backend().Initialize(); });
    // Set even if Initialize threw, because RunSafe has swallowed the exception by then; Release
    // is still called in that case.
    _didInitialize = true;
}

void Vibrator::WhenDestroyed() {
    // Only the vibrator that initialized releases, so a spare copy never shuts the device down
    // under the live one.
    if (!_didInitialize) return;
    RunSafe([] { engine::Haptics::Backend().Release(); });
}

void Vibrator::VibrateLight() { Request(engine::HapticType::LightImpact); }
void Vibrator::VibrateMedium() { Request(engine::HapticType::MediumImpact); }
void Vibrator::VibrateHeavy() { Request(engine::HapticType::HeavyImpact); }
void Vibrator::SuccessHapticFeedback() { Request(engine::HapticType::Success); }
void Vibrator::FailureHapticFeedback() { Request(engine::HapticType::Failure); }
void Vibrator::SelectionHapticFeedback() { Request(engine::HapticType::Selection); }
void Vibrator::WarningHapticFeedback() { Request(engine::HapticType::Warning); }

// Stored inverted, so the initial false means vibrations are on. The flag lives only in this
// object and affects requests made after the change.
void Vibrator::ToggleVibrations(bool isOn) { _isBlocked = !isOn; }

void Vibrator::Request(engine::HapticType type) {
    if (_isBlocked) return;
    // The lambda captures nothing, which lets it convert to the plain function pointer RunSafe
    // takes; the type therefore travels as a separate argument.
    RunSafe([](int code, bool vibrate) { engine::Haptics::Backend().Haptic(code, vibrate); }, type);
}

void Vibrator::RunSafe(void (*action)()) {
    try {
        action();
    } catch (...) {
        // The device's failures never reach the game: no tap, no line, no retry.
    }
}

void Vibrator::RunSafe(void (*action)(int, bool), engine::HapticType hapticType) {
    try {
        // Never a plain vibration in place of a haptic tap.
        action(static_cast<int>(hapticType), false);
    } catch (...) {
    }
}

void Vibrator::Vibrate() {
    RunSafe([] { engine::Haptics::Backend().Vibrate(); });
}
