#pragma once
#include <map>

#include "engine/core/Component.h"
#include "game/core/GameEvents.h"

// Draws which platforms of a level move and attaches their motion as each one is created.
class PlatformMoveAssigner : public engine::Component, public PlatformMoveAssignerEvents {
public:
    static constexpr int MoverDelta = 3;    // spacing of the platforms that may move
    static constexpr int MinMoveLevel = 3;  // first level with moving platforms

    float MinHorizontalMoveSize = 1.0f;  // smallest local x scale of a sideways platform
    bool IsOffForTest = false;           // test switch: nothing moves

    void SelectMovers(std::int32_t level, std::int32_t size);
    static MoveType RandomMoveType();
    void AssignMovement(engine::SceneObject* platform);

    const std::map<int, MoveType>& Movers() const { return _movers; }

    void AtCreation() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    int _count = 0;
    std::map<int, MoveType> _movers;
};
