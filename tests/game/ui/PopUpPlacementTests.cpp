// On the real game scene, played by the perfect bot from a level with sideways platforms and with a
// praise after every landing: the praise and the extra-hard-jump notice never cover the frog or its
// platforms, and the notice never covers the Vevevod or its crosshair at any point of the sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameEvents.h"
#include "game/core/PlatformDestroyer.h"
#include "game/core/PlayedGame.h"

namespace {

// Every component of this type in a scene document, templates and children included.
void EachComponentOfType(nlohmann::json& j, const std::string& type, const std::function<void(nlohmann::json&)>& f) {
    if (j.is_object() && j.contains("type") && j["type"] == type) f(j);
    if (j.is_object() || j.is_array())
        for (auto& v : j) EachComponentOfType(v, type, f);
}

struct Box {
    engine::Vector2 min, max;  // canvas units
    bool Meets(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
};

// A world box as drawn, in canvas units.
Box OnCanvas(engine::Vector2 worldMin, engine::Vector2 worldMax) {
    const engine::PixelRect view = engine::Screen::GameView();
    const engine::Camera* cam = engine::Camera::Main();
    auto at = [&](engine::Vector2 w) {
        return engine::UiLayout::PixelToCanvas(cam->WorldToPixel({w.x, w.y, 0.0f}, view), view);
    };
    const engine::Vector2 a = at(worldMin), b = at(worldMax);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Box SpriteBox(const engine::SceneObject& o) {
    const auto* s = o.GetComponent<engine::SpriteRenderer>();
    const engine::Vector2 c = o.GetTransform().Position().XY();
    const engine::Vector2 half = s->Size * 0.5f;
    return OnCanvas(c - half, c + half);
}

class PopUpPlacement : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(PopUpPlacement, PopUpsStayClearOfTheFrogItsPlatformsAndTheSweep) {
    played::PlayedGame game(app::BotKind::Perfect, GetParam(), 540, 960, [](nlohmann::json& doc) {
        EachComponentOfType(doc, "SuperlativeShower", [](nlohmann::json& c) { c["TestShow"] = true; });
    });
    engine::Store::Shared().SetInt("LevelKey", 5);
    game.engine.LoadSceneNow("game");
    bool missed = false;
    engine::Listener<> fail{FrogMoverEvents::OnFail, [&] { missed = true; }};
    const engine::Scene* scene = &game.Scene();
    constexpr float Tilt = 15.0f;  // canvas units: a corner of a pop-up tilted as it pops up
    int praiseSeen = 0, noticeSeen = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        game.Step();
        if (&game.Scene() != scene) missed = false;  // a new try
        scene = &game.Scene();
        if (missed) continue;  // a frog that misses falls through everything
        engine::SceneObject* frog = game.Scene().Find("Frog");
        if (!frog || !frog->ActiveInHierarchy()) continue;
        std::vector<std::pair<std::string, Box>> things;
        const engine::Bounds2D f = frog->GetComponent<engine::Collider2D>()->GetBounds();
        things.emplace_back("the frog", OnCanvas(f.Min(), f.Max()));
        for (auto* p : game.Scene().FindObjectsOfType<PlatformDestroyer>()) {
            const engine::Bounds2D b = p->Owner().GetComponent<engine::Collider2D>()->GetBounds();
            things.emplace_back(p->Owner().Path(), OnCanvas(b.Min(), b.Max()));
        }
        const std::size_t frogAndPlatforms = things.size();
        for (const char* path : {"Vevevod/Figure", "Vevevod/Crosshair"})
            if (engine::SceneObject* o = game.Scene().Find(path); o && o->ActiveInHierarchy())
                things.emplace_back(path, SpriteBox(*o));
        for (const engine::UiElement& e : engine::UiLayout::Build()) {
            const std::string name = e.object->Name();
            const bool notice = name == "ExtraHardJump";
            if (!notice && name != "Praise") continue;
            const auto* image = static_cast<const engine::Image*>(e.graphic);
            if (image->Color.a * e.alpha < 0.05f) continue;
            (notice ? noticeSeen : praiseSeen)++;
            const Box pop{e.min - engine::Vector2{Tilt, Tilt}, e.min + e.size + engine::Vector2{Tilt, Tilt}};
            const std::size_t n = notice ? things.size() : frogAndPlatforms;
            for (std::size_t i = 0; i < n; ++i) {
                std::ostringstream where;
                where << name << " (" << pop.min.x << ", " << pop.min.y << ")-(" << pop.max.x << ", " << pop.max.y
                      << ") over " << things[i].first << " (" << things[i].second.min.x << ", "
                      << things[i].second.min.y << ")-(" << things[i].second.max.x << ", " << things[i].second.max.y
                      << "), seed " << GetParam() << ", frame " << frame;
                ASSERT_FALSE(pop.Meets(things[i].second)) << where.str();
            }
        }
    }
    EXPECT_GT(praiseSeen, 0);
    EXPECT_GT(noticeSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PopUpPlacement, ::testing::Values(std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{8}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
