#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Range.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

// Lays out a platform from its one width at creation: the solid box, the stop area above it and
// the checkpoint sign span it, the middle sprite runs under the caps, the caps stand at its ends.
// The creator reads the same width, so placement keeps a platform as wide as it is drawn clear of
// the side walls. Parts left null are not laid out.
class PlatformLook : public engine::Component {
public:
    float Width = 1.0f;             // world units end to end, before the platform's scale
    float Height = 0.5f;            // world units: the solid box and the middle sprite
    float StopHeight = 1.0f;        // world units: the stop area
    float CheckpointHeight = 1.2f;  // world units: the checkpoint sign
    float MiddleInset = 0.1f;       // world units the middle sprite stops short of each end, under a cap
    float CapInset = 0.15f;         // world units from each end to its cap's centre
    engine::Ref<engine::BoxCollider2D> Body;
    engine::Ref<engine::BoxCollider2D> StopArea;
    engine::Ref<engine::SpriteRenderer> Middle;
    engine::Ref<engine::SpriteRenderer> Checkpoint;
    engine::Ref<engine::SceneObject> LeftCap;
    engine::Ref<engine::SceneObject> RightCap;

    static constexpr engine::Range WidthRange{0.1, 100};
    static constexpr engine::Range SizeRange{0, 100};

    // Before any collider joins the physics (they do in their enabled step).
    void AtCreation() override;
};
