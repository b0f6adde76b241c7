#include "engine/platform/BrowserSafeArea.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/Screen.h"

// A script cannot read env() itself: a hidden element padded by the insets gives them in CSS pixels,
// which are the window's points.
// clang-format off
EM_JS(void, FrogFollowSafeArea, (), {
    var probe = document.createElement('div');
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText = 'position: fixed; left: 0; top: 0; width: 0; height: 0; visibility: hidden; ' +
        'pointer-events: none; padding: env(safe-area-inset-top, 0px) env(safe-area-inset-right, 0px) ' +
        'env(safe-area-inset-bottom, 0px) env(safe-area-inset-left, 0px)';
    document.body.appendChild(probe);
    var read = function() {
        var s = getComputedStyle(probe);
        _FrogSetSafeAreaInsets(parseFloat(s.paddingTop) || 0, parseFloat(s.paddingRight) || 0,
                               parseFloat(s.paddingBottom) || 0, parseFloat(s.paddingLeft) || 0);
    };
    read();
    // A phone that turns may give its new insets only with the resize that follows.
    window.addEventListener('resize', read);
    window.addEventListener('orientationchange', read);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', read);
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void FrogSetSafeAreaInsets(float top, float right, float bottom, float left) {
    engine::Screen::SetSafeAreaInsets(top, right, bottom, left);
}
#endif

namespace engine {

void BrowserSafeArea::Follow() {
#ifdef __EMSCRIPTEN__
    static bool following = false;
    if (following) return;
    following = true;
    FrogFollowSafeArea();
#endif
}

}  // namespace engine
