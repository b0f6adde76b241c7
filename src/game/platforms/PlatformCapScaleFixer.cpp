/*
 * Recomputes the cap's local x scale from its current world scale every frame, so later stretching
 * of the parent is corrected too.
 */
#include "game/platforms/PlatformCapScaleFixer.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

static engine::Registration<PlatformCapScaleFixer> reg("PlatformCapScaleFixer");

void PlatformCapScaleFixer::EveryFrame() {
    engine::Transform& t = GetTransform();
    const float w = t.LossyScale().x;
    const engine::Vector3 local = t.LocalScale();
    // With a parent scale of 2 and a local x of 0.5, w is 1 and the new local x is about 0.2026,
    // which is about 0.4053 in the world.
    t.SetLocalScale({local.x * TargetScale / w, local.y, 0.0f});
}
