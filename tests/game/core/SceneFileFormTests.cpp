#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/SceneData.h"

namespace {

using nlohmann::json;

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
    for (std::size_t at = 0; (at = text.find("\"$Platform/", at)) != std::string::npos;)
        text.replace(at + 1, 9, "Ground");
    json expected = json::parse(text);
    expected["name"] = "Ground";
    expected["position"] = (*ground)["position"];
    expected["scale"] = (*ground)["scale"];
    EXPECT_EQ(*ground, expected) << json::diff(expected, *ground).dump(1);
    EXPECT_NE(text.find("\"Ground/Look/Middle\""), std::string::npos) << "the ground's references are its own";
}

}  // namespace
