#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"
#include "game/core/AimedPath.h"
#include "game/core/GameEvents.h"

namespace engine {
class BoxCollider2D;
class Rigidbody2D;
}  // namespace engine
class PathMover;

// Tries one place for the next platform on every new aim: a probe body stands at a random point of
// the path, looks a random distance down and slightly forward, and the end of that look is the
// platform's centre if the look crosses nothing, lies high enough above the frog and leaves room
// before the side borders (OnSelectPos); otherwise OnFail asks for a new aim.
class PlatformPositioner : public engine::Component, public PlatformPositionerEvents {
public:
    engine::Ref<engine::BoxCollider2D> Frog;  // the frog's collider, measured once at creation

    void PositionNextPlatform(AimedPath path, engine::Vector2 frogPos);
    // Draws t and the look-down, moves the probe, casts the look-down; pos is the look's far end.
    engine::RaycastHit2D RandomRaycast(const AimedPath& path, engine::Vector2& pos);
    // Less than 1.2 frog heights above the frog position of the current attempt.
    bool IsTooLow(engine::Vector2 pos) const;
    bool IsTooCloseToSides(engine::Vector2 pos) const;
    // A side border within one frog width, half the coming platform and 0.05 along dir.
    bool IsCloseToSide(engine::Vector2 pos, engine::Vector2 dir) const;
    // The candidate lies on a side border's face or inside it.
    bool IsOnSide(engine::Vector2 pos) const;

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    engine::Ref<PathMover> _mover;
    engine::Vector2 _frogPos;
    float _frogWidth = 0.0f;
    float _frogHeight = 0.0f;
    float _t = 0.0f;
};
