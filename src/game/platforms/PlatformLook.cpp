/*
 * Derives the sizes of a platform's parts and the places of its caps from Width, once, at
 * creation; a later change to Width does not reach the parts. The values are set before any
 * scaling, so the creator's narrowing is applied on top of them.
 */
#include "game/platforms/PlatformLook.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

static engine::Registration<PlatformLook> reg("PlatformLook", [](auto& t) {
    // Width has a range of its own because it must stay above 0, while the other measures may be
    // 0.
    t.Field("Width", &PlatformLook::Width, PlatformLook::WidthRange)
        .Unit("world units")
        .Field("Height", &PlatformLook::Height, PlatformLook::SizeRange)
        .Unit("world units")
        .Field("StopHeight", &PlatformLook::StopHeight, PlatformLook::SizeRange)
        .Unit("world units")
        .Field("CheckpointHeight", &PlatformLook::CheckpointHeight, PlatformLook::SizeRange)
        .Unit("world units")
        .Field("MiddleInset", &PlatformLook::MiddleInset, PlatformLook::SizeRange)
        .Unit("world units")
        .Field("CapInset", &PlatformLook::CapInset, PlatformLook::SizeRange)
        .Unit("world units")
        .Field("Body", &PlatformLook::Body)
        .Field("StopArea", &PlatformLook::StopArea)
        .Field("Middle", &PlatformLook::Middle)
        .Field("Checkpoint", &PlatformLook::Checkpoint)
        .Field("LeftCap", &PlatformLook::LeftCap)
        .Field("RightCap", &PlatformLook::RightCap);
});

void PlatformLook::AtCreation() {
    if (Body) Body->Size = {Width, Height};
    if (StopArea) StopArea->Size = {Width, StopHeight};
    if (Middle) Middle->Size = {Width - 2.0f * MiddleInset, Height};
    if (Checkpoint) Checkpoint->Size = {Width, CheckpointHeight};
    // With the default values the caps stand at -0.35 and 0.35, while the middle sprite is 0.8
    // wide and ends at 0.4 on each side, so it reaches past the cap centres.
    const float capX = Width * 0.5f - CapInset;
    for (auto [cap, x] : {std::pair{LeftCap.Get(), -capX}, std::pair{RightCap.Get(), capX}})
        if (cap) {
            // Only x is replaced; the cap keeps the height and depth it was given.
            const engine::Vector3 at = cap->GetTransform().LocalPosition();
            cap->GetTransform().SetLocalPosition({x, at.y, at.z});
        }
}
