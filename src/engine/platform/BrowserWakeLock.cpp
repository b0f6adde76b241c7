/*
 * Turns a wish to keep the screen on into browser lock requests. Want() hands on only changes of
 * the wish, and the script's apply() compares wish and page visibility with the lock held, both
 * then and whenever visibility changes.
 */
#include "engine/platform/BrowserWakeLock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, FrogWantWakeLock, (int on), {
    var w = Module.frogWakeLock;
    if (!w) {
        w = Module.frogWakeLock = {wanted: false, held: null, asking: false};
        // A browser need not release the lock of a hidden page itself.
        w.apply = function() {
            var should = w.wanted && document.visibilityState === 'visible';
            if (!should && w.held) {
                var held = w.held;
                // Cleared before the release, so a request made meanwhile sees no lock held.
                w.held = null;
                held.release().catch(function() {});
            } else if (should && !w.held && !w.asking && navigator.wakeLock) {
                // Stops a second request while the first is unanswered.
                w.asking = true;
                navigator.wakeLock.request('screen').then(function(lock) {
                    w.asking = false;
                    // The browser may drop the lock itself; forgetting it lets a later apply() ask
                    // again.
                    lock.addEventListener('release', function() { if (w.held === lock) w.held = null; });
                    w.held = lock;
                    w.apply();  // in case it is no longer wanted
                }, function() { w.asking = false; });
            }
        };
        document.addEventListener('visibilitychange', w.apply);
    }
    w.wanted = !!on;
    w.apply();
});
// clang-format on
#endif

namespace engine {

void BrowserWakeLock::Want(bool on) {
#ifdef __EMSCRIPTEN__
    // -1 equals neither 0 nor 1, so the first call gets through even with false.
    static int wanted = -1;
    if (wanted == static_cast<int>(on)) return;
    wanted = on;
    FrogWantWakeLock(on);
#else
    (void)on;
#endif
}

}  // namespace engine
