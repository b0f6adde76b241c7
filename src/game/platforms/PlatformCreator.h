#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TheOne.h"
#include "engine/math/Vector.h"
#include "game/core/GameEvents.h"

namespace engine {
class BoxCollider2D;
}

// Builds each next platform where the positioner chose, one ratio step narrower than the last,
// back to full width once the next one would be too narrow for the frog; one per game scene.
class PlatformCreator : public engine::Component, public PlatformCreatorEvents {
public:
    engine::Template PlatformTemplate;        // the platform every new platform is copied from
    engine::Ref<engine::BoxCollider2D> Frog;  // the frog's collider, measured at every width step
    float RatioDropRate = 0.1f;   // width ratio lost from one platform to the next (share of the full width)
    engine::Template CreatePoof;  // effect copied to the spot of each new platform
    bool IsTestWide = false;      // test switch: every platform keeps full width

    // The live creator of the game scene.
    static constexpr engine::TheOne<PlatformCreator> Instance{};

    // World width the next created platform will have.
    float CurrWidth() const { return _currWidth; }
    // World width of a platform at ratio 1: the template's PlatformLook width at its scale, read at creation.
    float BaseWidth() const { return _baseWidth; }

    void CreatePlatform(engine::Vector2 pos, float t);
    void ResetWidth(std::int32_t dummyLevel, std::int32_t size);
    void HandleLastPlatform(engine::SceneObject* platform);
    // The width ratio of the platform after the one being created; raises OnRatioReset when it wraps.
    float GetNextRatio();

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    float _baseWidth = 0.0f;
    float _currWidth = 0.0f;
    float _ratio = 1.0f;
};
