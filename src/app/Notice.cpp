#include "app/Notice.h"

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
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

    engine::SceneObject& band = kept.CreateObject("Band", &root);
    auto& box = band.AddComponent<engine::RectTransform>();
    box.Anchor = {0.5f, 1.0f};
    box.Pivot = {0.5f, 1.0f};
    box.Size = {820.0f, 190.0f};
    band.GetTransform().SetLocalPosition({-110.0f, -20.0f, 0.0f});  // clear of the settings gear at the top right
    auto& shade = band.AddComponent<engine::Image>();
    shade.Color = {0.08f, 0.08f, 0.12f, 0.85f};
    shade.RaycastTarget = false;

    engine::SceneObject& line = kept.CreateObject("Line", &band);
    auto& lineBox = line.AddComponent<engine::RectTransform>();
    lineBox.Stretch = true;
    lineBox.Size = {-60.0f, -20.0f};
    auto& label = line.AddComponent<engine::Text>();
    label.Content = text;
    label.FontSize = 42.0f;
    label.RaycastTarget = false;
}

}  // namespace app
