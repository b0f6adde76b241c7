#include "engine/audio/BrowserAudio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's OpenAL keeps one WebAudio context per AL context (AL.contexts[id].audioCtx).
// The inputs below are the ones a browser counts as the player's own: touchstart is not one of them,
// so Emscripten's own resume on touchstart does not start the sound on a phone.
// clang-format off
EM_JS(void, FrogFollowPageAudioRules, (), {
    if (typeof document === 'undefined' || Module.frogAudioRules) return;
    Module.frogAudioRules = true;
    var contexts = function() {
        return Object.values(AL.contexts).filter(function(c) { return c && c.audioCtx; }).map(function(c) { return c.audioCtx; });
    };
    var wake = function() {
        if (document.visibilityState !== 'visible') return;
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        contexts().forEach(function(ac) { if (ac.state === 'suspended') ac.resume(); });
    };
    ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function(type) {
        document.addEventListener(type, wake, true);
    });
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'visible') wake();
        else contexts().forEach(function(ac) { if (ac.state === 'running') ac.suspend(); });
    });
});
// clang-format on
#endif

namespace engine {

void BrowserAudio::FollowPageRules() {
#ifdef __EMSCRIPTEN__
    FrogFollowPageAudioRules();
#endif
}

}  // namespace engine
