#pragma once

namespace engine {

// A phone browser's screen wake lock (navigator.wakeLock), so the screen does not dim and lock while
// the player is busy without touching it. Held while wanted and the page is shown: released when it
// is no longer wanted and whenever the page is hidden, taken again when it is shown and still wanted.
// Does nothing outside a browser, or in one without wake locks.
class BrowserWakeLock {
public:
    static void Want(bool on);
};

}  // namespace engine
