#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/GameEvents.h"

namespace engine {
class Camera;
}

// Reports the background stack at the top edge of the camera's view, so that a change of
// background level starts just above what the player sees.
class CurrBgFinder : public engine::Component, public CurrBgFinderEvents {
public:
    static constexpr const char* BgLayer = "bg";

    bool IsDebug = false;  // log the name of each newly found stack

    void AtCreation() override;
    void EveryFixedStep() override;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::SceneObject> _prev;
    unsigned _bgMask = 0;
};
