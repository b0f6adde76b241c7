/*
 * Registers a component that destroys its owner object during its creation step.
 */
#include "game/ui/SafeAreaCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

namespace {
engine::Registration<SafeAreaCanvas> reg("SafeAreaCanvas");
}

void SafeAreaCanvas::AtCreation() { engine::Destroy(Owner()); }
