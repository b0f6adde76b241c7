#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/math/Random.h"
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
    std::vector<std::string> stacks;
    std::function<void(const json&)> collect = [&](const json& o) {
        for (const json& c : o.value("components", json::array()))
            if (c["type"] == "LevelBgStacks")
                for (const json& t : c["BgStacks"]) stacks.push_back(t.get<std::string>().substr(1));
        for (const json& child : o.value("children", json::array())) collect(child);
    };
    for (const json& o : file->Document()["objects"]) collect(o);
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

}  // namespace
