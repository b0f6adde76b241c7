// On the real game scene, the drawn path line bends where the swept aim bends, also after the
// aims that the next platform's placement rejected.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/Store.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayedGame.h"
#include "game/player/VevevodMover.h"
#include "game/ui/StartMenu.h"

namespace {

using engine::Vector2;

constexpr float Near = 1e-3f;   // world units
constexpr float Clear = 0.05f;  // world units: a corner this far between frog and Vevevod must be drawn

bool Same(Vector2 a, Vector2 b) { return (a - b).Magnitude() <= Near; }

// Distance from p to the polyline start + segments.
float DistanceToPath(Vector2 p, Vector2 start, const std::vector<Vector2>& segments) {
    float best = 1e9f;
    Vector2 a = start;
    for (Vector2 s : segments) {
        const float len2 = s.x * s.x + s.y * s.y;
        float k = len2 > 0.0f ? ((p - a).x * s.x + (p - a).y * s.y) / len2 : 0.0f;
        k = std::fmax(0.0f, std::fmin(1.0f, k));
        best = std::fmin(best, (p - (a + s * k)).Magnitude());
        a += s;
    }
    return best;
}

struct SweptAim {
    std::vector<Vector2> corners;  // P1 and, for a bent aim, P2
    std::vector<Vector2> segments;
    Vector2 start{};
    bool sweeping = false;
    bool swept = false;  // the Vevevod has stood on this aim
    int resets = 0;      // OnReset raises since the last accepted aim, the accepted one included
    int aims = 0;
    int aimsAfterRejection = 0;
};

class AimLine : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(AimLine, DrawnCornersAreTheSweptAimsAtEveryStep) {
    SweptAim aim;
    // Subscribed before the scene: in the nested retries it hears every aim, the accepted one last.
    engine::Listener<AimedPath, Vector2> reset{VevevodMoverEvents::OnReset,
                                               [&](const AimedPath& p, const Vector2& from) {
        aim.segments = *p;
        aim.start = from;
        aim.corners.clear();
        Vector2 at = from;
        for (Vector2 s : *p) aim.corners.push_back(at += s);
        aim.sweeping = true;
        aim.swept = false;
        ++aim.resets;
                                               }};
    engine::Listener<Vector2, float> placed{PlatformPositionerEvents::OnSelectPos, [&](const Vector2&, const float&) {
                                                ++aim.aims;
                                                if (aim.resets > 1) ++aim.aimsAfterRejection;
                                                aim.resets = 0;
                                            }};
    engine::Listener<float> move{VevevodMoverEvents::OnMove, [&](const float&) { aim.swept = true; }};
    engine::Listener<AimedPath, float> target{VevevodMoverEvents::OnTarget,
                                              [&](auto&, auto&) { aim.sweeping = false; }};

    played::PlayedGame game(app::BotKind::Perfect, GetParam());
    int checkedSteps = 0;
    const engine::Scene* scene = &game.Scene();
    for (int frame = 0; frame < 60 * 240 && aim.aims < 40; ++frame) {
        game.Step();
        // A won level removes the Vevevod and the line; a new load draws a new aim.
        if (&game.Scene() != scene) aim.sweeping = false;
        scene = &game.Scene();
        if (!aim.sweeping || !aim.swept) continue;
        engine::SceneObject* lineObject = game.Scene().Find("PathLine");
        if (!lineObject) continue;  // removed at the level's end until the next load
        const auto& drawn = lineObject->GetComponent<engine::LineRenderer>()->Positions;
        const Vector2 frog = game.Scene().Find("Frog")->GetComponent<engine::Rigidbody2D>()->Position();
        const Vector2 fly = game.Scene().Find("Vevevod")->GetComponent<engine::Rigidbody2D>()->Position();
        std::ostringstream where;
        where << "seed " << GetParam() << ", frame " << frame << ", aim " << aim.aims + 1 << ":";
        for (const auto& p : drawn) where << " (" << p.x << ", " << p.y << ")";
        ASSERT_LE(DistanceToPath(fly, aim.start, aim.segments), Near)
            << "the Vevevod sweeps the aim this test follows; " << where.str() << " Vevevod (" << fly.x << ", " << fly.y
            << ")";
        ASSERT_GE(drawn.size(), 2u);
        for (std::size_t i = 1; i + 1 < drawn.size(); ++i) {
            bool isCorner = false;
            for (Vector2 c : aim.corners) isCorner = isCorner || Same(drawn[i].XY(), c);
            ASSERT_TRUE(isCorner) << "a drawn bend that the swept aim does not have; " << where.str();
        }
        for (Vector2 c : aim.corners) {
            if (!(c.y > frog.y + Clear && c.y < fly.y - Clear)) continue;
            bool drawnHere = false;
            for (std::size_t i = 1; i + 1 < drawn.size(); ++i) drawnHere = drawnHere || Same(drawn[i].XY(), c);
            ASSERT_TRUE(drawnHere) << "the swept aim's bend, passed by the Vevevod, is not drawn; " << where.str();
        }
        ++checkedSteps;
    }
    EXPECT_GE(aim.aims, 10) << "the bot climbs";
    EXPECT_GT(checkedSteps, 0);
    RecordProperty("aims", aim.aims);
    RecordProperty("aims_after_a_rejection", aim.aimsAfterRejection);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AimLine, ::testing::Range(std::uint64_t{1}, std::uint64_t{31}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace

namespace {

// An aim that meets a side border just under the top wall's underside bends there; the bent ray starts
// next to the wall and must stop at it, not pass through and lead the frog over the wall.
TEST(AimAtTheTopCorner, TheBentRayStopsAtTheTopWall) {
    played::PlayedGame game(app::BotKind::None, 1);
    engine::Scene& s = game.Scene();
    auto* vevevod = s.Find("Vevevod")->GetComponent<VevevodMover>();
    auto* frog = s.Find("Frog")->GetComponent<engine::Rigidbody2D>();
    const engine::Bounds2D wall = s.Find("TopWall")->GetComponent<engine::BoxCollider2D>()->GetBounds();
    const float underside = wall.Min().y;
    const float face = s.Find("RightBorder")->GetComponent<engine::BoxCollider2D>()->GetBounds().Min().x;
    for (float below : {5e-5f, 0.0f}) {
        SCOPED_TRACE(below);
        const float angle = 40.0f;  // degrees from straight up, toward +x
        const float along = (face - 0.5f) / std::sin(angle * 3.14159265f / 180.0f);
        frog->SetPosition({0.5f, underside - below - along * std::cos(angle * 3.14159265f / 180.0f)});
        vevevod->Angle = angle;
        const AimedPath path = vevevod->GetPath();
        Vector2 end = frog->Position();
        for (Vector2 segment : *path) end += segment;
        EXPECT_LE(end.y, wall.Max().y + 1e-3f) << "the aim ends on the top wall, not beyond it";
    }
}

}  // namespace

namespace {

// Quick taps (every 22 frames, a tap often within the line's show delay of a new platform): once
// the frog falls, no line stands in the air until the next aim is drawn, also over an explosion.
TEST(AimLineAfterAFall, NoLineShowsBetweenAFallAndTheNextAim) {
    played::PlayedGame game(app::BotKind::None, 22);
    engine::Store::Shared().SetInt("LevelKey", 12);
    game.engine.LoadSceneNow("game");
    bool fallen = false;
    int falls = 0, shownAfterAFall = 0;
    engine::Listener<Vector2> fall{FrogMoverEvents::OnFall, [&](const Vector2&) {
                                       fallen = true;
                                       ++falls;
                                   }};
    engine::Listener<AimedPath, Vector2> reset{VevevodMoverEvents::OnReset,
                                               [&](const AimedPath&, const Vector2&) { fallen = false; }};
    const engine::Scene* scene = &game.Scene();
    int finger = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        if (frame == 11) io::tavlo::startmenu::StartMenu::Instance->HideMenuAndPlay();
        if (frame > 11 && (frame - 11) % 22 == 0) finger = game.touches.InjectDown({270.0f, 600.0f});
        if (frame > 11 && (frame - 11) % 22 == 1) game.touches.InjectUp(finger);
        game.Step();
        if (&game.Scene() != scene) fallen = false;  // a new try
        scene = &game.Scene();
        engine::SceneObject* line = game.Scene().Find("PathLine");
        if (fallen && line && line->GetComponent<engine::LineRenderer>()->Enabled()) ++shownAfterAFall;
    }
    EXPECT_GE(falls, 3) << "the taps jump";
    EXPECT_EQ(shownAfterAFall, 0) << "frames with a line shown after a fall";
}

}  // namespace
