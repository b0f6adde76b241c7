#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

// Shows the Vevevod's figure while an aim is live and hides it while the frog falls, replaying a
// short effect at every switch.
class VevevodToggler : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Effect;   // effect that plays each time its object is activated
    engine::Ref<engine::SceneObject> Vevevod;  // the Vevevod's figure only; its aiming lives elsewhere

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void Show(const AimedPath& path, engine::Vector2 frogPos);
    void Hide(engine::Vector2 fallPos);
    void DestorySelf();

private:
    void Toggle(bool isShow);
};
