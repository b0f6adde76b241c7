#pragma once
#include "game/platforms/PlatformMoverStrategy.h"

// Up-and-down travel, starting upward; freezes when the frog jumps.
class PlatformMoverVertical : public PlatformMoverStrategy {
public:
    void Flip() override;
    void StopMoving(engine::Vector2 pos);

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
};
