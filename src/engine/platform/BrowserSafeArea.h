#pragma once

namespace engine {

// A notched phone's safe area in a browser: the page's env(safe-area-inset-*), read at the start and
// again whenever the page changes size or the phone turns, goes to Screen::SetSafeAreaInsets, so the
// canvas may fill the whole screen while the UI that keeps to the safe area stays clear of the notch
// and the home bar. Does nothing outside a browser.
class BrowserSafeArea {
public:
    static void Follow();
};

}  // namespace engine
