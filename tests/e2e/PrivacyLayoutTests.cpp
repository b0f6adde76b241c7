#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "e2e/FrogProcess.h"
#include "e2e/Picture.h"
#include "e2e/SceneJson.h"
#include "e2e/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace e2e {
namespace {

// The privacy page as the bot visits it (read at 1.6 s, left at 3.4 s), at this window size, on these assets.
std::optional<Picture> PrivacyShot(const std::string& assets, const std::string& size, const fs::path& file,
                                   const char* at = "1.6") {
    TempDir store;
    const FrogRun run = RunFrog({"--headless", "--bot", "perfect", "--bot-visit-privacy", "--seed", "3", "--window",
                                 size, "--store", store.Str(), "--screenshot", file.string(), "--at", at},
                                {{"FROG_ASSETS", assets}});
    EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    return Picture::Load(file.string());
}

// The first and last rows in which the two pictures differ; nothing when they are the same.
std::optional<std::pair<int, int>> RowsDiffering(const Picture& a, const Picture& b) {
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) {
                rows = rows ? std::pair{rows->first, y} : std::pair{y, y};
                break;
            }
        }
    return rows;
}

// A copy of the assets with one change to the privacy scene.
struct Copy {
    TempDir dir;
    explicit Copy(const std::function<void(json&)>& change) {
        fs::copy(SourceAssets(), dir.Path(), fs::copy_options::recursive);
        scenejson::Edit(dir.Path() / "scenes" / "privacy.json", change);
    }
};

class PrivacyPage : public ::testing::TestWithParam<const char*> {};

// The text wraps differently at each size (its font is made at whole pixels), so its last line is
// found by drawing the page without it, and the first button by drawing it invisible.
TEST_P(PrivacyPage, BodyTextEndsAboveTheFirstButton) {
    const Copy real([](json&) {});
    const Copy noBody([](json& s) { scenejson::ObjectAt(s, "Canvas/Card/Body")["active"] = false; });
    // Still pressed by the bot later on, so only its pictures go.
    const Copy noButton([](json& s) {
        json& details = scenejson::ObjectAt(s, "Canvas/Card/Details");
        scenejson::ComponentOf(details, "Image")["Color"] = {1, 1, 1, 0};
        scenejson::ComponentOf(scenejson::ObjectAt(s, "Canvas/Card/Details/Label"), "Text")["Color"] = {1, 1, 1, 0};
    });
    TempDir files;
    const auto with = PrivacyShot(real.dir.Str(), GetParam(), files / "with.png");
    const auto withoutBody = PrivacyShot(noBody.dir.Str(), GetParam(), files / "body.png");
    const auto withoutButton = PrivacyShot(noButton.dir.Str(), GetParam(), files / "button.png");
    ASSERT_TRUE(with && withoutBody && withoutButton);
    const auto body = RowsDiffering(*with, *withoutBody);
    const auto button = RowsDiffering(*with, *withoutButton);
    ASSERT_TRUE(body && button) << "the body text and the button are both drawn";
    EXPECT_LT(body->second, button->first)
        << "the text's last row " << body->second << " reaches the button's first row " << button->first;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PrivacyPage,
                         ::testing::Values("540x960", "1080x1920", "1170x2532", "1920x1080", "1366x768", "1280x720",
                                           "2560x1440", "800x600"),
                         [](const auto& info) { return std::string(info.param); });

struct ShapeCase {
    const char* size;
    double frogTop, frogBottom;  // where the loading frog stands, as fractions of the height
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.size; }

class LeavingPrivacy : public ::testing::TestWithParam<ShapeCase> {};

// Leaving the page, the curtain fades in over the whole window, the margins beside the page too,
// and leaves the loading frog under it in sight.
TEST_P(LeavingPrivacy, TheCurtainCoversTheWindowAboveTheLoadingFrog) {
    const ShapeCase& c = GetParam();
    const Copy real([](json&) {});
    const Copy noCurtain([](json& s) {
        scenejson::ComponentOf(scenejson::ObjectAt(s, "LoadingCanvas/Curtain"), "Image")["Color"] = {1, 1, 1, 0};
        for (const char* text : {"LoadingCanvas/Curtain/Caption", "LoadingCanvas/Curtain/Hint"})
            scenejson::ComponentOf(scenejson::ObjectAt(s, text), "Text")["Color"] = {1, 1, 1, 0};
    });
    TempDir files;
    const auto with = PrivacyShot(real.dir.Str(), c.size, files / "with.png", "3.8");
    const auto without = PrivacyShot(noCurtain.dir.Str(), c.size, files / "without.png", "3.8");
    ASSERT_TRUE(with && without);
    EXPECT_GT(ShareDiffering(*with, *without, {0.0, 0.0, 0.04, 0.6}), 0.8) << "the left edge";
    EXPECT_GT(ShareDiffering(*with, *without, {0.96, 0.0, 1.0, 0.6}), 0.8) << "the right edge";
    EXPECT_GT(ShareDiffering(*with, *without, {0.3, 0.0, 0.7, 0.02}), 0.8) << "the top edge";
    EXPECT_LT(ShareDiffering(*with, *without, {0.47, c.frogTop, 0.53, c.frogBottom}), 0.01) << "the loading frog";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeavingPrivacy,
                         ::testing::Values(ShapeCase{"540x960", 0.87, 0.95}, ShapeCase{"1920x1080", 0.87, 0.95},
                                           ShapeCase{"800x600", 0.87, 0.95}, ShapeCase{"1170x2532", 0.80, 0.86}),
                         [](const auto& info) { return std::string(info.param.size); });

}  // namespace
}  // namespace e2e
