/*
 * Sets the engine's frame-rate target with a single call, leaving no per-frame work.
 */
#include "game/ui/Force60Fps.h"

#include "engine/core/FieldCodecs.h"
#include "engine/platform/FrameRate.h"

namespace {
engine::Registration<Force60Fps> reg("Force60Fps");
}

void Force60Fps::OnFirstFrame() { engine::FrameRate::SetTarget(60); }
