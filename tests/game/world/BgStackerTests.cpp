/*
 * Checks the background column: how it is built, grows with landings, is trimmed, and changes with
 * the score. Column loads a small JSON scene whose stacker has two levels, records the events
 * raised, and lists the live stacks by name and height. Land and Score raise the game's events
 * directly, while ViewTopAt moves the camera and runs a frame so that the finder can report the
 * stack in view. A level change starts above that stack. The last test checks the real game
 * scene's stacks and then climbs through it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/world/BgStacker.h"
#include "game/world/LevelBgStacks.h"
#include "support/GameSceneRun.h"

namespace {

constexpr double Dt = 1.0 / 60.0;

// The box is 35 high and centred 17.5 above the object's position, so a stack's position is its
// bottom edge: one at 55 covers 55 to 90. Stacks placed 35 apart therefore meet without a gap.
nlohmann::json StackTemplate(const std::string& name) {
    return {
        {"name", name},
        {"layer", "bg"},
        {"components", {{{"type", "BoxCollider2D"}, {"Size", {7.6, 35}}, {"Offset", {0, 17.5}}, {"IsTrigger", true}}}}};
}

// A camera with the finder far below the column (so that it finds nothing until a test moves it),
// and a stacker with two background levels: A from score 0, B from score 10.
nlohmann::json ColumnScene(int countA = 4, int minScoreA = 0) {
    nlohmann::json scene = nlohmann::json::parse(R"({"scene": "game", "layers": {"bg": 8},
      "physics": {"ignoreLayerCollisions": [["bg", "*"]]},
      "objects": [
        {"name": "Camera", "position": [0, 0.2, -10], "components": [
           {"type": "Camera", "OrthographicSize": 6.4}, {"type": "CurrBgFinder"}]},
        {"name": "Stacker", "components": [{"type": "BgStacker"}], "children": [
           {"name": "A", "components": [{"type": "LevelBgStacks"}]},
           {"name": "B", "components": [{"type": "LevelBgStacks", "MinScore": 10,
                                          "BgStacks": ["$B0", "$B1", "$B2", "$B3"]}]}]}],
      "templates": []})");
    auto& a = scene["objects"][1]["children"][0]["components"][0];
    a["MinScore"] = minScoreA;
    a["BgStacks"] = nlohmann::json::array();
    for (int i = 0; i < countA; ++i) a["BgStacks"].push_back("$A" + std::to_string(i));
    // Templates are made for all four stacks whatever countA is, so a short list fails for its
    // length and not for a missing template.
    for (const char* level : {"A", "B"})
        for (int i = 0; i < 4; ++i) scene["templates"].push_back(StackTemplate(level + std::to_string(i)));
    return scene;
}

struct Column {
    engine::Engine engine;
    std::vector<std::string> found;
    std::int64_t levelChanges = 0;
    std::size_t mostStacks = 0;
    // The listeners are members, so they are in place before the constructor body loads the scene,
    // and events raised while the first column is built are caught too.
    engine::Listener<> onLevelChange{BgStackerEvents::OnLevelChange, [this] { ++levelChanges; }};
    engine::Listener<std::size_t> onAddStacks{BgStackerEvents::OnAddStacks,
                                              [this](const std::size_t& n) { mostStacks = std::max(mostStacks, n); }};
    engine::Listener<engine::SceneObject*> onNewBg{
        CurrBgFinderEvents::OnNewBg, [this](engine::SceneObject* const& bg) { found.push_back(bg->Name()); }};

    explicit Column(const nlohmann::json& scene = ColumnScene()) {
        auto file = engine::SceneFile::Parse(scene.dump(), "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
    }
    BgStacker& Stacker() { return *engine.ActiveScene().Find("Stacker")->GetComponent<BgStacker>(); }
    // The live stacks, bottom first: name and local height.
    std::vector<std::pair<std::string, float>> Stacks() {
        std::vector<std::pair<std::string, float>> out;
        // The stacker's children also include the level holders A and B, told apart by their
        // LevelBgStacks. A stack just destroyed can still be a child, so those with a pending
        // destroy are left out.
        for (engine::Transform* t : engine.ActiveScene().Find("Stacker")->GetTransform().Children())
            if (!t->Owner().IsDestroyPending() && !t->Owner().GetComponent<LevelBgStacks>())
                out.emplace_back(t->Owner().Name(), t->LocalPosition().y);
        return out;
    }
    std::vector<float> Heights() {
        std::vector<float> out;
        for (auto& [name, y] : Stacks()) out.push_back(y);
        return out;
    }
    // Puts the top edge of the view at this height and runs one fixed step.
    void ViewTopAt(float y) {
        // The camera goes 0.98 of the 6.4 half height below y: for 70 its centre is at 63.728, and
        // the real edge at 70.128 lies just above the height asked for.
        engine.ActiveScene().Find("Camera")->GetTransform().SetPosition({0.0f, y - 0.98f * 6.4f, -10.0f});
        engine.Frame(Dt);
    }
};

// Tests read the column right after this call without a frame, so the stacker has to answer within
// the event.
void Land(float y) { FrogLandDetectorEvents::OnLand.Raise({0.3f, y}, nullptr, false); }
void Score(int score) { ScoreTrackerEvents::OnIncrement.Raise(score); }

TEST(BgStacker, FirstLevelsFourStacksAtCreation) {
    Column c;
    EXPECT_EQ(c.Heights(), (std::vector<float>{-15, 20, 55, 90}));
    for (engine::Transform* t : c.engine.ActiveScene().Find("Stacker")->GetTransform().Children()) {
        if (t->Owner().GetComponent<LevelBgStacks>()) continue;
        EXPECT_EQ(t->LocalPosition().x, 0.0f);
        EXPECT_EQ(t->LocalPosition().z, 40.0f);
        EXPECT_EQ(t->LocalRotation(), 0.0f);
        EXPECT_EQ(t->Owner().Name()[0], 'A');
    }
    // Height is the bottom of the topmost stack, not the column's upper edge, which is at 125.
    EXPECT_EQ(c.Stacker().Height(), 90.0f);
}

struct AddCase {
    float landAt;
    std::vector<float> heights;
};

class AddStacks : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddStacks, LandingWithinSeventyUnitsOfTheTopAddsFourMore) {
    Column c;
    Land(GetParam().landAt);
    EXPECT_EQ(c.Heights(), GetParam().heights) << "landing at " << GetParam().landAt;
}

// The topmost stack is at 90, so the limit is 90 - 70 = 20: a landing at 19.9 adds nothing, one at
// 20 does. A landing at 200, above the whole column, still adds just one batch of four.
INSTANTIATE_TEST_SUITE_P(Landings, AddStacks,
                         ::testing::Values(AddCase{19.9f, {-15, 20, 55, 90}}, AddCase{-40.0f, {-15, 20, 55, 90}},
                                           AddCase{20.0f, {-15, 20, 55, 90, 125, 160, 195, 230}},
                                           AddCase{200.0f, {-15, 20, 55, 90, 125, 160, 195, 230}}));

TEST(BgStacker, TwentyStacksLoseTheLowestFourAtOnceAndKeepTheirTop) {
    Column c;
    // Landing at the top stack's height is within the limit each time, so the count goes 4, 8, 12,
    // 16.
    for (int i = 0; i < 3; ++i) Land(c.Stacker().Height());
    EXPECT_EQ(c.Stacker().StackCount(), 16u);
    Land(c.Stacker().Height());
    EXPECT_EQ(c.Stacker().StackCount(), 16u) << "the addition that reaches 20 trims 4";
    EXPECT_EQ(c.Stacker().Height(), 90.0f + 4 * 140.0f);
    EXPECT_EQ(c.Heights().front(), 125.0f);
    c.engine.Frame(Dt);
    EXPECT_EQ(c.Heights().size(), 16u) << "the trimmed stacks are gone from the scene";
    EXPECT_EQ(c.mostStacks, 20u) << "the column reached twenty before it was trimmed";
}

// Levels from score 0 and 10, stacks at -15 .. 230, the top of the view on the stack at 55.
TEST(BgStacker, NewLevelReplacesTheStacksAboveTheOneInView) {
    Column c;
    Land(20.0f);
    c.ViewTopAt(70.0f);
    ASSERT_FALSE(c.found.empty());
    EXPECT_EQ(c.found.back(), "A2");

    // Eight stacks stand here. A2 covers 55 to 90, so the five from 90 up go, three stay, and four
    // of level B follow from 90, which makes seven.
    Score(10);
    EXPECT_EQ(c.Stacks(), (std::vector<std::pair<std::string, float>>{
                              {"A0", -15}, {"A1", 20}, {"A2", 55}, {"B0", 90}, {"B1", 125}, {"B2", 160}, {"B3", 195}}));
    EXPECT_EQ(c.Stacker().Height(), 195.0f);
    EXPECT_EQ(c.levelChanges, 1);

    Score(11);
    EXPECT_EQ(c.Heights().size(), 7u) << "the level from 10 is already in use";
    EXPECT_EQ(c.levelChanges, 1);
}

TEST(CurrBgFinder, ReportsEachNewStackOnceAndNothingFoundIsAnErrorEveryStep) {
    Column c;
    {
        engine::LogCapture log;
        c.ViewTopAt(1000.0f);
        c.engine.Frame(Dt);
        // ViewTopAt runs one step and Frame another, each with one error.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "couldn't detect BG"));
    }
    c.ViewTopAt(30.0f);
    c.ViewTopAt(31.0f);
    c.ViewTopAt(60.0f);
    c.ViewTopAt(25.0f);
    // 30 and 31 both fall on A1 (20 to 55) and give one report. Going back down to 25 reports A1
    // again, because a change is what counts, not a first sight.
    EXPECT_EQ(c.found, (std::vector<std::string>{"A1", "A2", "A1"}));

    // Nothing in view keeps the last stack found: the change still starts above it.
    c.ViewTopAt(1000.0f);
    // A1 at 20 was found last, so A2 and A3 go and B0 takes the place at 55.
    Score(10);
    EXPECT_EQ(c.Stacks(), (std::vector<std::pair<std::string, float>>{
                              {"A0", -15}, {"A1", 20}, {"B0", 55}, {"B1", 90}, {"B2", 125}, {"B3", 160}}));
}

TEST(CurrBgFinder, DebugLogsTheNameOfEachNewStack) {
    nlohmann::json scene = ColumnScene();
    scene["objects"][0]["components"][1]["IsDebug"] = true;
    Column c(scene);
    engine::LogCapture log;
    c.ViewTopAt(30.0f);
    c.ViewTopAt(30.5f);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), (std::vector<std::string>{"A1"}));
}

// The scene file is refused at load, before any step could build half a column.
TEST(BgStacker, ALevelWithoutFourStacksIsRefusedWithTheFieldThatHoldsThem) {
    for (int stacks : {0, 3}) {
        try {
            // The constructor parses and loads the scene, so the error comes out of here and the
            // failure line below isn't reached.
            Column c(ColumnScene(stacks));
            ADD_FAILURE() << stacks << " stacks were accepted";
        } catch (const engine::SceneFileError& e) {
            EXPECT_NE(
                std::string(e.what()).find("component 'LevelBgStacks', field 'BgStacks': expected 4 entries, got " +
                                           std::to_string(stacks)),
                std::string::npos)
                << e.what();
        }
    }
}

TEST(BgStacker, NoLevelFromZeroWaitsForTheLowestOne) {
    // The levels now start at 3 and 10, so a score of 0 fits neither.
    nlohmann::json scene = ColumnScene(4, 3);
    Column c(scene);
    EXPECT_TRUE(c.Stacks().empty());
    Land(0.0f);
    EXPECT_TRUE(c.Stacks().empty()) << "no level yet: nothing to add";
    Score(3);
    EXPECT_EQ(c.Heights(), (std::vector<float>{-15, 20, 55, 90}));
}

TEST(BgStacker, TestLevelIsUsedThroughoutAndSaysSo) {
    nlohmann::json scene = ColumnScene();
    scene["objects"][1]["components"][0]["TestLevelBg"] = "Stacker/B";
    // Set up before the scene loads, because the error is logged while loading.
    engine::LogCapture log;
    Column c(scene);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TestLevelBg is not null! Remove before building!"));
    EXPECT_EQ(c.Stacks().front().first, "B0");
    Score(10);
    Score(20);
    EXPECT_EQ(c.Stacks().size(), 4u);
}

// The game scene: four background levels of four stacks each, ray-cast targets on "bg" that stop
// nothing, skies that run on from stack to stack, and a climb that always has a stack in view.
TEST(BackdropInGameScene, LevelsOfFourSeamlessStacks) {
    GameSceneRun game;
    std::vector<int> scores;
    for (LevelBgStacks* level : game.Obj("Backdrop").GetComponentsInChildren<LevelBgStacks>()) {
        scores.push_back(level->MinScore);
        ASSERT_EQ(level->BgStacks.size(), 4u);
        std::vector<std::pair<Uint32, Uint32>> ends;  // bottom and top sky colour of each stack
        for (const engine::Template& t : level->BgStacks) {
            // Far below the climb, so the copy stays clear of the real column while it is
            // examined.
            engine::SceneObject& stack = t.Instantiate({0.0f, -500.0f, 40.0f});
            EXPECT_EQ(stack.Layer(), engine::Layers::NameToLayer("bg"));
            auto* box = stack.GetComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr) << t.Name();
            EXPECT_TRUE(box->IsTrigger);
            EXPECT_EQ(box->Size.y, 35.0f);
            const engine::Sprite& sky =
                stack.GetTransform().Find("Sky")->Owner().GetComponent<engine::SpriteRenderer>()->Sprite;
            // A converted copy with four bytes per pixel, so that a row can be read as Uint32
            // values. It belongs to the test, which frees it below. Row 0 is the top of the
            // picture, so the last row holds the bottom sky.
            SDL_Surface* s =
                SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(sky.Source()->Surface()), SDL_PIXELFORMAT_RGBA32, 0);
            ASSERT_NE(s, nullptr);
            auto pixel = [s](int y) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4]; };
            ends.emplace_back(pixel(s->h - 1), pixel(0));
            SDL_FreeSurface(s);
            engine::Destroy(stack);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // The index wraps round: the same four stacks repeat as the column grows, so the top
            // of the fourth must meet the bottom of the first as well.
            const Uint32 top = ends[k].second, nextBottom = ends[(k + 1) % 4].first;
            for (int shift : {0, 8, 16})  // within a step of each channel: the next row of one gradient
                EXPECT_NEAR(static_cast<int>((top >> shift) & 0xff), static_cast<int>((nextBottom >> shift) & 0xff), 2)
                    << "stack " << k << " of the level from " << level->MinScore;
        }
    }
    ASSERT_GE(scores.size(), 4u);
    EXPECT_EQ(scores[0], 0);
    for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_GT(scores[i], scores[i - 1]);

    // A long climb: the column stays ahead, short, and in view.
    game.Play();
    engine::LogCapture log;
    BgStacker& stacker = game.Get<BgStacker>("Backdrop");
    engine::Transform& camera = game.Obj("Camera").GetTransform();
    // Landings are 4.5 apart, from 1.5 to 537, which is over fifteen stack heights, so the column
    // has to grow several times.
    for (int landing = 1; landing <= 120; ++landing) {
        const float y = -3.0f + 4.5f * static_cast<float>(landing);
        ScoreTrackerEvents::OnIncrement.Raise(landing);
        Land(y);
        camera.SetPosition({0.0f, y + 3.4f, -10.0f});
        game.engine.Frame(Dt);
        // Reaching twenty trims four at once, so after a landing nineteen is the most that can
        // stand.
        EXPECT_LE(stacker.StackCount(), 19u);
        // Height is the bottom of the top stack, which itself covers 35 more, so at least 70 units
        // of background lie above the landing.
        EXPECT_GE(stacker.Height() - y, 70.0f - 35.0f);
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "couldn't detect BG"));
}

}  // namespace
