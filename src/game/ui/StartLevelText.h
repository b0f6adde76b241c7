#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

// Writes the level caption, "LEVEL " and the number grouped in the player's locale.
class StartLevelText : public engine::Component {
public:
    void DeclareHandlers(engine::Handlers& h) override;

    static std::string Caption(std::int32_t level);

private:
    void UpdateText(std::int32_t level, std::int32_t size);
};
