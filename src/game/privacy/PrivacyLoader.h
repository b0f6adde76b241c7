#pragma once
#include "engine/core/Component.h"

// Answers the settings panel's privacy button by leaving for the privacy scene; whatever the
// game scene held, a run in progress included, is dropped.
class PrivacyLoader : public engine::Component {
public:
    static constexpr const char* PrivacySceneName = "privacy";

    void DeclareHandlers(engine::Handlers& h) override;

private:
    static void LoadPrivacyScene();
};
