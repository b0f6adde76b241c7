#pragma once
#include "engine/platform/Haptics.h"

namespace engine {

// The browser's vibration call (navigator.vibrate), for the web build on phones: each haptic type
// vibrates as long as its game-controller rumble would. Where the browser has no vibration (a
// desktop browser, or outside a browser) a request fails with HapticsError.
class BrowserHaptics : public HapticsBackend {
public:
    void Initialize() override {}
    void Haptic(int typeCode, bool vibrateIfUnsupported) override;
    void Release() override {}
    void Vibrate() override;

private:
    static void VibrateFor(unsigned milliseconds);
};

}  // namespace engine
