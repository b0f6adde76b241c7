#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

namespace engine {
class LineRenderer;
class Rigidbody2D;
}  // namespace engine

// Draws the line from the frog to the Vevevod along the aim, bent at the aim's corner once the
// Vevevod has passed it. Shown a moment after each new platform, hidden while the frog falls.
class PathLine : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> Frog;  // the frog's body: the line's first point
    engine::Ref<engine::Rigidbody2D> Fly;   // the Vevevod's body: the line's last point
    float ShowDelay = 0.0f;                 // seconds of game time from a platform's creation to the line showing

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFixedStep() override;

    void CalcLine(const AimedPath& path, engine::Vector2 frogPos);
    void DelayedShowLine(engine::SceneObject* platform);
    void ShowLine();
    void HideLine();
    void HideLine(engine::Vector2 fallPos);
    void DestorySelf();
    // The line's points now: the frog, the corners between the frog and the Vevevod, the Vevevod.
    std::vector<engine::Vector3> CalcCurrPos() const;
    // The same into points, reusing its memory (the every-step form).
    void CalcCurrPos(std::vector<engine::Vector3>& points) const;

private:
    engine::Ref<engine::LineRenderer> _line;
    std::vector<engine::Vector3> _pathPoints;  // corner and end points of the current aim, z = 0
    std::vector<engine::Vector3> _points;      // the line's points of the last step
};
