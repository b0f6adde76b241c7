#pragma once
#include "engine/core/Component.h"

// Marks a scene object that must vanish the moment the freeze tutorial stops time.
class DestoryBeforeFreeze : public engine::Component {
public:
    void DeclareHandlers(engine::Handlers& h) override;

    void DestroySelf();
};
