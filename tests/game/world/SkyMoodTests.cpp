// On the real game scene, every sky the backdrop has comes into view, in its order, in the levels
// long enough to reach it: a sky is never swapped for the next one before the player has seen it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/render/Camera.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayedGame.h"
#include "game/world/LevelBgStacks.h"

namespace {

// The skies in the order the scene lists them, with the score each starts at.
struct Sky {
    std::string name;
    int minScore;
};

std::vector<Sky> SkiesOf(engine::Scene& s) {
    std::vector<Sky> out;
    for (engine::Transform* t : s.Find("Backdrop")->GetTransform().Children())
        if (auto* level = t->Owner().GetComponent<LevelBgStacks>()) out.push_back({t->Owner().Name(), level->MinScore});
    return out;
}

// The sky a stack copy belongs to: its template's name starts with "Bg" and the sky's name.
std::string SkyOfStack(const std::string& stackName, const std::vector<Sky>& skies) {
    for (const Sky& sky : skies)
        if (stackName.rfind("Bg" + sky.name, 0) == 0) return sky.name;
    return "";
}

TEST(SkyMood, EverySkyComesIntoViewInOrderInTheLevelsThatReachIt) {
    constexpr int Levels = 14;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        played::PlayedGame game(app::BotKind::Perfect, seed);
        const std::vector<Sky> skies = SkiesOf(game.Scene());
        ASSERT_EQ(skies.size(), 4u);

        int level = 0, landings = 0;
        // Per level played: the skies seen, in the order they first showed, and the landings made.
        std::map<int, std::vector<std::string>> seen;
        std::map<int, int> landed;
        engine::Listener<int, int> newLevel{LevelTrackerEvents::OnNewLevel, [&](const int& l, auto&) {
                                                level = l;
                                                landings = 0;
                                            }};
        engine::Listener<engine::Vector2, engine::SceneObject*, bool> land{
            FrogLandDetectorEvents::OnLand, [&](auto&, auto&, auto&) { landed[level] = ++landings; }};
        for (int frame = 0; frame < 60 * 60 * 40 && level <= Levels; ++frame) {
            game.Step();
            if (level == 0) continue;
            const engine::Camera* cam = engine::Camera::Main();
            const float y = cam->GetTransform().Position().y, half = cam->OrthographicSize;
            // A sky is seen when a band of it a tenth of the view high is on screen.
            for (engine::Transform* t : game.Scene().Find("Backdrop")->GetTransform().Children()) {
                const std::string sky = SkyOfStack(t->Owner().Name(), skies);
                if (sky.empty()) continue;
                const float bottom = t->Position().y, top = bottom + 35.0f;
                const float shown = std::min(top, y + half) - std::max(bottom, y - half);
                auto& list = seen[level];
                if (shown >= 0.2f * half && std::find(list.begin(), list.end(), sky) == list.end()) list.push_back(sky);
            }
        }
        ASSERT_GT(level, Levels) << "seed " << seed << " plays through " << Levels << " levels";

        std::ostringstream report;
        for (auto& [l, list] : seen) {
            report << "level " << l << " (" << landed[l] << " landings):";
            for (const auto& s : list) report << " " << s;
            report << "\n";
        }
        for (auto& [l, list] : seen) {
            if (l > Levels) continue;
            // In order, none left out: the skies seen are the first few of the list.
            for (std::size_t i = 0; i < list.size(); ++i)
                EXPECT_EQ(list[i], skies[i].name) << "seed " << seed << ", level " << l << "\n" << report.str();
        }
        // Every sky shows within the levels; the second one in the first few.
        std::size_t most = 0;
        for (auto& [l, list] : seen) most = std::max(most, list.size());
        EXPECT_EQ(most, skies.size()) << "seed " << seed << "\n" << report.str();
        EXPECT_GE(seen[2].size(), 2u) << "seed " << seed << "\n" << report.str();
    }
}

}  // namespace
