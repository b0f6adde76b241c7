#pragma once
#include <cstdint>
#include <map>
#include <random>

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

    // The whole plan of the current level, drawn again from its start (for tests and small levels).
    std::map<int, MoveType> Movers() const;

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    MoveType PlannedMove(int number);

    int _count = 0;
    int _size = 0;            // size of the planned level; 0: nothing moves in it
    std::mt19937_64 _plan;    // the shared random source as it stood when the plan was drawn
    std::mt19937_64 _cursor;  // _plan moved on to the draw of slot _cursorSlot
    int _cursorSlot = 0;
};
