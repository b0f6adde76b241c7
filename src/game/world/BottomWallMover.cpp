/*
 * Moves a body every fixed step to the camera's height plus a stored offset.
 */
#include "game/world/BottomWallMover.h"

#include "engine/core/FieldCodecs.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

static engine::Registration<BottomWallMover> reg("BottomWallMover",
                                                 [](auto& t) { t.Field("FrogCamera", &BottomWallMover::FrogCamera); });

void BottomWallMover::AtCreation() {
    _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    // The starting height itself is the offset: from -12, a camera at 30 gives 18.
    _deltaY = _rigidbody2D->Position().y;
}

void BottomWallMover::EveryFixedStep() {
    _rigidbody2D->SetPosition({0.0f, FrogCamera->GetTransform().Position().y + _deltaY});
}
