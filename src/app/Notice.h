#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace app {

// A line across the top of the window for a few seconds of real time, above everything else and
// kept across scene loads: how a player in a window learns what only the log would otherwise say.
void ShowNotice(engine::Engine& engine, const std::string& text, double seconds = 8.0);

}  // namespace app
