#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/GameEvents.h"

// Puts a puff of smoke where the frog touches down.
class ContactSmokeEffect : public engine::Component {
public:
    engine::Template Smoke;  // the smoke effect copied at each contact

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void ShowSmoke(engine::Vector2 froglandpos, engine::SceneObject* platform, bool islastplatform);
};
