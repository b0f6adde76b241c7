#include "game/platforms/PlatformMoverStrategy.h"

#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/physics/Rigidbody2D.h"

// The target is recomputed from the current position, so it stays `speed` ahead and is never
// reached; _velocity carries the easing between steps.
void PlatformMoverStrategy::MoveOnPhysicsStep(engine::Rigidbody2D& rigidbody2D, float speed) {
    const engine::Vector2 pos = rigidbody2D.Position();
    const engine::Vector2 target = pos + _dir * speed;
    const engine::Vector2 next = engine::math::SmoothDamp(pos, target, _velocity, 0.3f, engine::Time::FixedDeltaTime());
    rigidbody2D.MovePosition(next);
}
