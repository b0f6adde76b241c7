/*
 * Creates a platform at each chosen position and keeps the width cycle between creations. _ratio
 * and _currWidth describe the platform to come, not the one just made: a creation applies the
 * ratio, then steps it. A new level sets the cycle back to full width, and the last platform
 * disables the component.
 */
#include "game/platforms/PlatformCreator.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/events/Handlers.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "game/platforms/PlatformLook.h"

static engine::Registration<PlatformCreator> reg("PlatformCreator", [](auto& t) {
    t.Field("PlatformTemplate", &PlatformCreator::PlatformTemplate)
        .Field("Frog", &PlatformCreator::Frog)
        .Field("RatioDropRate", &PlatformCreator::RatioDropRate)
        .Unit("share of the full width")
        .Field("CreatePoof", &PlatformCreator::CreatePoof)
        .Field("IsTestWide", &PlatformCreator::IsTestWide);
});

namespace {
// Least room a platform keeps beside the frog, world units.
constexpr float FrogClearance = 0.05f;
}  // namespace

void PlatformCreator::AtCreation() {
    if (!Instance.Claim(*this)) return;
    if (IsTestWide) engine::Log::Error("TestWide is on, disable before building!");
    if (!PlatformTemplate) throw engine::NullReferenceError("PlatformTemplate not set!");
    // The width the platform's look lays it out at, so placement and drawing never disagree. Read
    // from the template's description: a copy made only to be measured would count as a drawable.
    const nlohmann::json& platform = PlatformTemplate.Description();
    // The search does not stop at a match, so if the template lists several PlatformLook entries
    // the last one counts.
    const nlohmann::json* look = nullptr;
    if (auto cs = platform.find("components"); cs != platform.end())
        for (const nlohmann::json& c : *cs)
            if (c.value("type", "") == "PlatformLook") look = &c;
    if (!look) throw engine::NullReferenceError("PlatformTemplate has no PlatformLook: its width is unknown");
    _baseWidth = look->value("Width", PlatformLook{}.Width);
    // New platforms are placed under this object, so its own scale counts too: width 2, template
    // scale 1.5 and a scale of 1 here give 3.
    _baseWidth *= PlatformTemplate.Scale().x * GetTransform().LossyScale().x;
    _ratio = 1.0f;
    _currWidth = _baseWidth;
}

void PlatformCreator::DeclareHandlers(engine::Handlers& h) {
    h.On<&PlatformCreator::CreatePlatform>(PlatformPositionerEvents::OnSelectPos, this)
        .On<&PlatformCreator::ResetWidth>(LevelTrackerEvents::OnNewLevel, this)
        .On<&PlatformCreator::HandleLastPlatform>(LevelTrackerEvents::OnLastPlatform, this);
}

void PlatformCreator::CreatePlatform(engine::Vector2 pos, float /*t*/) {
    const engine::Vector3 at{pos.x, pos.y, 0.0f};
    CreatePoof.Instantiate(at, 0.0f, &GetTransform());
    engine::SceneObject& platform = PlatformTemplate.Instantiate(at, 0.0f, &GetTransform());
    const engine::Vector3 scale = platform.GetTransform().LocalScale();
    // The ratio multiplies the template's own scale: ratio 0.9 on an x scale of 1.5 gives 1.35.
    // The height stays.
    platform.GetTransform().SetLocalScale({scale.x * _ratio, scale.y, 0.0f});
    // The step comes before OnCreate, so a listener that reads CurrWidth gets the next platform's
    // width, not that of the platform it is handed. With the test switch on, GetNextRatio is not
    // called and OnRatioReset is not raised.
    const float next = IsTestWide ? 1.0f : GetNextRatio();
    _ratio = next;
    _currWidth = next * _baseWidth;
    if (OnCreate) OnCreate.Raise(&platform);
}

void PlatformCreator::ResetWidth(std::int32_t /*dummyLevel*/, std::int32_t /*size*/) {
    _ratio = 1.0f;
    _currWidth = _baseWidth;
}

// Stops creating: the level's last platform exists.
void PlatformCreator::HandleLastPlatform(engine::SceneObject* /*platform*/) { SetEnabled(false); }

// Leaves storing the result to the caller. With base width 2, frog width 0.5 and a drop of 0.1,
// the ratio falls from 1 to 0.3 (0.6 wide); the next step, 0.2, would be 0.4 wide, less than the
// 0.55 needed, so the cycle returns to 1.
float PlatformCreator::GetNextRatio() {
    const float r = _ratio - RatioDropRate;
    const float frogWidth = Frog->GetBounds().size.x;
    if (r * _baseWidth >= frogWidth + FrogClearance) return r;
    if (OnRatioReset) OnRatioReset.Raise();
    return 1.0f;
}
