#pragma once

namespace engine {

// The rules a browser page's sound follows (the web build; nothing elsewhere): the browser keeps the
// sound off until the player's first tap or key, so that input starts it; and while the page is
// hidden the sound stops with the frames, since a looping clip would otherwise play on by itself.
class BrowserAudio {
public:
    // Once per page; called when a sound device opens.
    static void FollowPageRules();
};

}  // namespace engine
