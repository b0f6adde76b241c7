// On the real game scene, the camera keeps the climb in view for a player who taps as soon as the
// aim would land: the frog, the Vevevod and the next platform stay inside the view at every frame,
// and the bamboo side borders reach past its top and bottom, and past a tall phone's bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/events/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayedGame.h"
#include "game/platforms/PlatformMover.h"

namespace {

using engine::Vector2;

struct Box {
    float bottom, top;
};

// Takes the position as the sprite's middle and ignores rotation. A local height of 2 at scale
// 1.5, placed at y 4, gives 2.5 to 5.5.
Box SpriteBox(engine::SceneObject& o) {
    const auto* sprite = o.GetComponent<engine::SpriteRenderer>();
    const float h = sprite->LocalSize().y * o.GetTransform().LossyScale().y;
    const float y = o.GetTransform().Position().y;
    return {y - h * 0.5f, y + h * 0.5f};
}

Box ColliderBox(engine::SceneObject& o) {
    const engine::Bounds2D b = o.GetComponent<engine::BoxCollider2D>()->GetBounds();
    return {b.Min().y, b.Max().y};
}

// The worst margins over a run: how far inside the view's edge each thing stayed (below 0: out).
struct Margins {
    // Each margin starts far above any real one, so the first noted value replaces it.
    float frog = 1e9f, vevevod = 1e9f, platform = 1e9f, borders = 1e9f;
    std::string worst;
    // Starting at 0 means a description is kept only for something out of view. It is shared by
    // all four margins: after -0.1, -0.3 and -0.2 it describes the -0.3, whichever thing that was.
    float worstValue = 0.0f;
    void Note(float& m, float value, const std::string& what) {
        m = std::min(m, value);
        if (value < worstValue) worstValue = value, worst = what + ", " + std::to_string(value) + " out";
    }
};

class CameraView : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(CameraView, KeepsTheFrogTheVevevodAndTheNextPlatformInView) {
    bool playing = false;  // between a new aim and the end of the jump that follows it
    bool missed = false;   // this jump fell past its platform: the frog may leave the view
    engine::SceneObject* next = nullptr;
    int landings = 0;
    engine::Listener<AimedPath, Vector2> aim{VevevodMoverEvents::OnReset,
                                             [&](auto&, auto&) { playing = true, missed = false; }};
    engine::Listener<engine::SceneObject*> created{PlatformCreatorEvents::OnCreate,
                                                   [&](engine::SceneObject* const& p) { next = p; }};
    engine::Listener<> fail{FrogMoverEvents::OnFail, [&] { missed = true; }};
    engine::Listener<> runOver{RunOverTriggerEvents::OnRunOver, [&] { playing = false; }};
    engine::Listener<> won{LevelTrackerEvents::OnLevelComplete, [&] { playing = false; }};
    engine::Listener<Vector2, engine::SceneObject*, bool> land{FrogLandDetectorEvents::OnLand,
                                                               [&](auto&, auto&, auto&) { ++landings; }};

    played::PlayedGame game(app::BotKind::Perfect, GetParam());
    Margins m;
    const engine::Scene* scene = &game.Scene();
    for (int frame = 0; frame < 60 * 300 && landings < 40; ++frame) {
        game.Step();
        if (&game.Scene() != scene) playing = false, next = nullptr;
        scene = &game.Scene();
        if (!playing) continue;
        engine::Scene& s = game.Scene();
        const auto* camera = s.Find("Camera")->GetComponent<engine::Camera>();
        const float camY = camera->GetTransform().Position().y;
        const Box view{camY - camera->OrthographicSize, camY + camera->OrthographicSize};
        auto inside = [&](Box b) { return std::min(b.bottom - view.bottom, view.top - b.top); };
        std::ostringstream at;
        at << "seed " << GetParam() << ", frame " << frame << ", view " << view.bottom << ".." << view.top;

        if (engine::SceneObject* frog = s.Find("Frog"); frog && frog->ActiveInHierarchy() && !missed)
            m.Note(m.frog, inside(ColliderBox(*frog)), "frog, " + at.str());
        if (engine::SceneObject* figure = s.Find("Vevevod/Figure"); figure && figure->ActiveInHierarchy())
            m.Note(m.vevevod, inside(SpriteBox(*figure)), "Vevevod, " + at.str());
        if (next) {
            const Box b = ColliderBox(*next);
            m.Note(m.platform, inside(b),
                   "next platform " + std::to_string(b.bottom) + ".." + std::to_string(b.top) +
                       (next->GetComponent<PlatformMover>() ? " moving" : "") + " frog " +
                       std::to_string(s.Find("Frog")->GetTransform().Position().y) + ", " + at.str());
        }
        // The borders are drawn on into the bars above and below the view, so they reach the edges of a
        // phone as tall as 20:9 too.
        const float tallHalf = camera->OrthographicSize * (20.0f / 9.0f) / (16.0f / 9.0f);
        for (const char* side : {"LeftBorder/Look", "RightBorder/Look"}) {
            engine::SceneObject& look = *s.Find(side);
            const Box border = SpriteBox(look);
            m.Note(m.borders, std::min(camY - tallHalf - border.bottom, border.top - (camY + tallHalf)),
                   std::string(side) + ", " + at.str());
            ASSERT_TRUE((camera->LetterboxMask >> look.Layer()) & 1) << side << " is drawn into the bars";
        }
    }
    EXPECT_GE(landings, 20) << "the bot climbs";
    EXPECT_GE(m.frog, 0.0f) << m.worst;
    EXPECT_GE(m.vevevod, 0.0f) << m.worst;
    EXPECT_GE(m.platform, 0.0f) << m.worst;
    EXPECT_GE(m.borders, 0.0f) << m.worst;
    RecordProperty("frog_margin", std::to_string(m.frog));
    RecordProperty("vevevod_margin", std::to_string(m.vevevod));
    RecordProperty("platform_margin", std::to_string(m.platform));
    RecordProperty("border_margin", std::to_string(m.borders));
}

// The end of the range is excluded, so the seeds are 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, CameraView, ::testing::Range(std::uint64_t{1}, std::uint64_t{21}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
