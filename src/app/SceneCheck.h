#pragma once
#include <string>

namespace app {

// --check-scenes [DIR]: loads every scene file of DIR (default: the game's scenes folder) and runs its
// components' creation steps, without playing; every piece under it is read too, so a fault in one
// is found even where no scene includes it, and every PNG picture named is decoded whole (play
// decodes one only when it is first drawn). Each fault is one line on stderr; the result is 1 on any
// fault, else 0 with a one-line summary on stdout.
int CheckScenes(const std::string& dir);

}  // namespace app
