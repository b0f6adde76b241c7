#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"

namespace io::tavlo::startmenu {

// Kept across scene loads: remembers that the start menu has been shown in this run of the app,
// so later loads of the game scene start play at once. Not stored.
class StartMenuDidShow : public engine::Component {
public:
    static constexpr engine::TheOne<StartMenuDidShow> Instance{};  // the live instance

    bool DidShow = false;  // the start menu has been shown in this run

    void AtCreation() override;
};

}  // namespace io::tavlo::startmenu
