/*
 * Turns haptic requests into navigator.vibrate calls of a chosen length; both entry points end in
 * one helper that throws unless the browser accepts the call.
 */
#include "engine/platform/BrowserHaptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(int, FrogBrowserVibrate, (unsigned ms), {
    return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' && navigator.vibrate(ms)) ? 1 : 0;
});
// clang-format on
#endif

namespace engine {

void BrowserHaptics::VibrateFor(unsigned milliseconds) {
#ifdef __EMSCRIPTEN__
    if (FrogBrowserVibrate(milliseconds)) return;
#else
    (void)milliseconds;
#endif
    throw HapticsError("the browser has no vibration");
}

void BrowserHaptics::Haptic(int typeCode, bool /*vibrateIfUnsupported: vibration is all a browser has*/) {
    // An unknown code throws inside RumbleFor, before the browser is asked.
    VibrateFor(RumbleHaptics::RumbleFor(typeCode).ms);
}

void BrowserHaptics::Vibrate() { VibrateFor(400); }

}  // namespace engine
