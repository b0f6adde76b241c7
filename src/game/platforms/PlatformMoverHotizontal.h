#pragma once
#include "game/platforms/PlatformMoverStrategy.h"

// Sideways travel, starting to the right.
class PlatformMoverHotizontal : public PlatformMoverStrategy {
public:
    void Flip() override;
    void AtCreation() override;
};
