#pragma once
#include <cstdint>

#include "app/Options.h"

namespace app::web {

// True in a browser page (the web build outside node), where the page's frames drive the game.
bool InBrowser();

// Plays in the page: mounts the browser's storage (IndexedDB) at SDL's preference folder, waits
// until it has been read, then runs one game frame per browser frame. A settings save is made under a
// lock every tab of the game respects, merged with what other tabs saved, and copied back to the
// browser's storage; the other tabs are told and take the new values in. Does not return: the page
// keeps the game running.
int RunInPage(const Options& options, std::uint64_t seed);

}  // namespace app::web
