#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"
#include "game/core/AimedPath.h"
#include "game/core/GameEvents.h"

namespace engine {
class Rigidbody2D;
}
class PathMover;

// Draws a random aim from the frog after every landing (bent once at a side border), publishes it
// with OnReset, then sweeps back and forth along it each fixed step until a touch stops it and
// OnTarget hands the path and the stopping parameter to the frog.
class VevevodMover : public engine::Component, public VevevodMoverEvents {
public:
    engine::Ref<engine::Rigidbody2D> Frog;  // the frog's body; the aiming rays start at its position (required)
    float Speed = 1.0f;                     // angular rate of the sweep, radians per second of game time
    float Angle = 0.0f;                     // current aim, degrees from straight up, positive toward +x
    float MinT = 0.0f;                      // lowest path parameter of the sweep, 0 to 1

    // Aims drawn at most by one reset and the retries it leads to.
    static constexpr std::int64_t MaxAimsPerReset = 250000;

    void HandleTouch(engine::GestureRecognizer* gesture);
    void HandleTouch();
    void StartMoving();
    void ResetCrosshair(engine::Vector2 pos);
    void ResetCrosshair();

    // Degrees: from [-80, 0] right of x = 0, from [0, 80] otherwise, so the aim leans toward x = 0.
    static float GetRandomAngle(engine::Vector2 frogPos);
    // A new path from the frog body's current position along Angle.
    AimedPath GetPath() const;
    // Casts one 100-unit ray and appends the segment to its hit point (the origin when it meets nothing).
    static engine::RaycastHit2D AddPathPart(engine::Vector2 start, engine::Vector2 dir,
                                            std::vector<engine::Vector2>& path);
    // Direction after a side border: leaning (60 - a) degrees the other way, or zero below 10 degrees.
    static engine::Vector2 NextDir(engine::Vector2 dir);
    float CalcT() const;

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFrame() override;
    void EveryFixedStep() override;

private:
    void DrawAim();

    bool _didStart = false;
    bool _didTouch = false;
    bool _isStop = true;
    float _time = 0.0f;  // seconds of game time since the last reset
    AimedPath _path;
    engine::Vector2 _frogPos;
    engine::Ref<PathMover> _mover;

    bool _isResetting = false;        // a reset runs; the ones asked for inside it are its retries
    std::int64_t _aimsThisReset = 0;  // aims drawn by the outermost reset and its retries
};
