#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Store.h"

namespace {

using nlohmann::json;

// Every object of the scene in creation order: its place, its transform and its components, as
// they stand when the load is done.
std::vector<std::string> Makeup(const engine::Scene& scene) {
    std::vector<std::string> out;
    for (const auto& o : scene.Objects()) {
        const engine::Transform& t = o->GetTransform();
        json line = {o->Name(),
                     t.Parent() ? t.Parent()->Owner().Name() : "",
                     o->ActiveSelf(),
                     o->Layer(),
                     {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z},
                     t.LocalRotation(),
                     {t.LocalScale().x, t.LocalScale().y, t.LocalScale().z}};
        for (const auto& c : o->Components()) {
            const engine::ComponentType* type = engine::Registry::Find(typeid(*c));
            line.push_back({type ? type->name : "?", c->Enabled(), c->IsActiveAndEnabled()});
        }
        out.push_back(line.dump());
    }
    return out;
}

// The templates of every background stack, as the levels of the backdrop name them.
std::vector<std::string> BackgroundStacks(const engine::SceneFile& file) {
    std::vector<std::string> stacks;
    std::function<void(const json&)> collect = [&](const json& o) {
        for (const json& c : o.value("components", json::array()))
            if (c["type"] == "LevelBgStacks")
                for (const json& t : c["BgStacks"]) stacks.push_back(t.get<std::string>().substr(1));
        for (const json& child : o.value("children", json::array())) collect(child);
    };
    for (const json& o : file.Document()["objects"]) collect(o);
    return stacks;
}

// A new game loads the scene again, and a later load builds from what the first learned of the file.
TEST(GameSceneFile, EveryLoadBuildsTheSameScene) {
    engine::Store::OpenInMemory();
    engine::Engine engine;
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    std::vector<std::string> first;
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        engine::Random::Seed(7);
        engine.LoadSceneNow("game");
        const std::vector<std::string> makeup = Makeup(engine.ActiveScene());
        if (load == 1) {
            first = makeup;
            ASSERT_GT(first.size(), 100u);
        } else {
            EXPECT_EQ(makeup, first);
        }
    }
}

// The ground is written as a copy of the platform template: built, it must be that template where the
// ground stands, with the template's own paths pointing at the ground.
TEST(GameSceneFile, TheGroundIsThePlatformTemplateWhereItStands) {
    const auto file = engine::SceneFile::Load(engine::AssetPath("scenes/game.json"));
    const json* platform = file->FindTemplate("Platform");
    ASSERT_NE(platform, nullptr);
    const json* ground = nullptr;
    for (const json& o : file->Document()["objects"])
        if (o["name"] == "Ground") ground = &o;
    ASSERT_NE(ground, nullptr);
    std::string text = platform->dump();
    // Its parts ("$Platform/Look") and itself ("$Platform", the look's body) are the ground's.
    for (const char* own : {"\"$Platform/", "\"$Platform\""})
        for (std::size_t at = 0; (at = text.find(own, at)) != std::string::npos;) text.replace(at + 1, 9, "Ground");
    json expected = json::parse(text);
    expected["name"] = "Ground";
    expected["position"] = (*ground)["position"];
    expected["scale"] = (*ground)["scale"];
    EXPECT_EQ(*ground, expected) << json::diff(expected, *ground).dump(1);
    EXPECT_NE(text.find("\"Ground/Look/Middle\""), std::string::npos) << "the ground's references are its own";
}

// Each background stack is written as the stack template with its own sky: a hand edit that changes
// the middle sky and forgets a side one shows a seam the width of the view.
TEST(GameSceneFile, EveryBackgroundStackShowsOneSkyAcrossItsThreePieces) {
    const auto file = engine::SceneFile::Load(engine::AssetPath("scenes/game.json"));
    const std::vector<std::string> stacks = BackgroundStacks(*file);
    ASSERT_EQ(stacks.size(), 16u);
    const json* base = file->FindTemplate("BgStack");
    ASSERT_NE(base, nullptr);
    std::set<std::string> skies;
    for (const std::string& name : stacks) {
        SCOPED_TRACE(name);
        const json* stack = file->FindTemplate(name);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ((*stack)["components"], (*base)["components"]) << "the ray-cast target of the stack";
        const json& children = (*stack)["children"];
        ASSERT_GE(children.size(), 3u);
        const json sky = children[0]["components"][0]["Sprite"];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(children[i]["name"], (*base)["children"][i]["name"]);
            EXPECT_EQ(children[i]["components"][0]["Sprite"], sky) << children[i]["name"];
        }
        skies.insert(sky.get<std::string>());
    }
    EXPECT_EQ(skies.size(), stacks.size()) << "each stack has a sky of its own";
}

// A cloud's shape is the cloud template's size, written once; each copy gives one scale. A copy with a
// size of its own, or a scale that differs across and up, would draw a squashed cloud.
TEST(GameSceneFile, EveryCloudOfTheBackdropIsDrawnInTheCloudsOneShape) {
    engine::Store::OpenInMemory();
    engine::Engine engine;
    const auto file = engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    const engine::SceneObject& model = engine::Template(file, "BgCloud").Instantiate();
    const engine::SpriteRenderer* base = model.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(base, nullptr);
    const engine::Vector2 shape = base->Size;
    ASSERT_GT(shape.x, 0.0f);
    int clouds = 0;
    std::function<void(const engine::Transform&)> check = [&](const engine::Transform& t) {
        for (const auto& c : t.Owner().Components())
            if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); s && s->Sprite == base->Sprite) {
                SCOPED_TRACE(t.Owner().Name());
                ++clouds;
                EXPECT_EQ(s->Size, shape) << "a size of its own: " << s->Size.x << " x " << s->Size.y;
                const engine::Vector3 sc = t.LossyScale();
                const engine::Vector2 drawn{s->LocalSize().x * std::fabs(sc.x), s->LocalSize().y * std::fabs(sc.y)};
                EXPECT_NEAR(drawn.y / drawn.x, shape.y / shape.x, 1e-6f) << drawn.x << " x " << drawn.y;
                EXPECT_GE(drawn.x, 1.0f) << "a cloud of the sky's size, not a speck";
            }
        for (const engine::Transform* child : t.Children()) check(*child);
    };
    const std::vector<std::string> stacks = BackgroundStacks(*file);
    ASSERT_EQ(stacks.size(), 16u);
    for (const std::string& stack : stacks) {
        SCOPED_TRACE(stack);
        check(engine::Template(file, stack).Instantiate().GetTransform());
    }
    EXPECT_GE(clouds, 30) << "the stacks' clouds were found";
}

}  // namespace
