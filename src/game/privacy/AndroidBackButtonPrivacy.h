#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace loading {
class PrivacyLoadingHandler;
}

// The back key (Escape, or a phone's back button) leaves the privacy scene.
class AndroidBackButtonPrivacy : public engine::Component {
public:
    engine::Ref<loading::PrivacyLoadingHandler> LoadingHandler;  // whose departure the key starts; required

    void AtCreation() override;
    void EveryFrame() override;
};
