#include "app/Notice.h"

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Removes its object after some seconds of real time, so the notice goes even while time stands.
class ExpireAfter : public engine::Component {
public:
    double seconds = 8.0;  // seconds of real time
    void EveryFrame() override {
        seconds -= engine::Time::UnscaledDeltaTime();
        if (seconds <= 0.0) engine::Destroy(Owner());
    }
};

}  // namespace

void ShowNotice(engine::Engine& engine, const std::string& text, double seconds) {
    engine::Scene& kept = engine.PersistentScene();
    engine::SceneObject& root = kept.CreateObject("Notice");
    root.SetLayer(engine::Layers::NameToLayer("UI"));
    root.AddComponent<engine::Canvas>().SortingOrder = 1000;
    root.AddComponent<ExpireAfter>().seconds = seconds;

    // A card under the top edge's hint band (level 1's instruction), inside the safe area of a phone.
    engine::SceneObject& band = kept.CreateObject("Band", &root);
    auto& box = band.AddComponent<engine::RectTransform>();
    box.Area = engine::RectTransform::Fit::SafeArea;
    box.Anchor = {0.5f, 1.0f};
    box.Pivot = {0.5f, 1.0f};
    box.Size = {860.0f, 200.0f};
    band.GetTransform().SetLocalPosition({0.0f, -190.0f, 0.0f});
    auto& card = band.AddComponent<engine::Image>();
    card.Color = {0.1f, 0.15f, 0.25f, 0.92f};  // a plain card if the picture cannot be read
    try {
        card.Sprite = engine::Sprite::Load("sprites/notice_plate.svg");
        card.Color = engine::Color::White();
    } catch (const engine::SpriteLoadError& e) {
        engine::Log::Warning(e.what());
    }
    card.RaycastTarget = false;

    engine::SceneObject& line = kept.CreateObject("Line", &band);
    auto& lineBox = line.AddComponent<engine::RectTransform>();
    lineBox.Size = {660.0f, 170.0f};
    lineBox.Anchor = {1.0f, 0.5f};
    lineBox.Pivot = {1.0f, 0.5f};
    line.GetTransform().SetLocalPosition({-36.0f, 4.0f, 0.0f});
    auto& label = line.AddComponent<engine::Text>();
    label.Content = text;
    label.FontSize = 36.0f;
    label.Bold = true;
    label.Color = {1.0f, 0.97f, 0.88f, 1.0f};
    label.Alignment = engine::Text::Align::MiddleLeft;
    label.RaycastTarget = false;
}

}  // namespace app
