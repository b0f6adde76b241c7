#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TheOne.h"
#include "game/core/GameEvents.h"

namespace io::tavlo {

// Counts the games started on this device: one per start of the scene that holds it.
class GameCounter : public engine::Component, public GameCounterEvents {
public:
    std::string GameCounterKey;  // stored-settings key of the count; must not be empty
    bool IsDebug = false;        // writes the new count to the log

    static constexpr engine::TheOne<GameCounter> Instance{};

    std::int32_t GetGameCount();

    void AtCreation() override;
    void OnFirstFrame() override;
};

}  // namespace io::tavlo
