/*
 * Destroys the owning object at creation, not just this component, so the canvas goes too.
 */
#include "game/ui/BannerTestCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

namespace tavlo::ads {

namespace {
engine::Registration<BannerTestCanvas> reg("tavlo.ads.BannerTestCanvas");
}

void BannerTestCanvas::AtCreation() { engine::Destroy(Owner()); }

}  // namespace tavlo::ads
