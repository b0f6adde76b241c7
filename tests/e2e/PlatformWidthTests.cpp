#include <gtest/gtest.h>

#include <string>

#include "e2e/FrogProcess.h"
#include "e2e/SceneCopy.h"
#include "e2e/TempDir.h"

namespace e2e {
namespace {

// A designer's one-line change of the platform's width plays: ten levels, no error line.
TEST(PlatformWidth, OneLineMakesEveryPlatformNarrowerAndTheGamePlays) {
    SceneCopy copy;
    copy.ReplaceText("pieces/platform.json", R"("Width": 3.276102)", R"("Width": 1.7)");
    TempDir store;
    const FrogRun run =
        RunFrog({"--headless", "--bot", "perfect", "--levels", "10", "--seed", "3", "--store", store.Str()},
                {{"FROG_ASSETS", copy.Assets()}});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const nlohmann::json report = ReportOf(run);
    EXPECT_EQ(report.value("levels_completed", -1), 10) << run.out;
    EXPECT_EQ(report.value("errors_logged", -1), 0) << run.err;
    EXPECT_FALSE(report.value("ended_on_time_budget", true));
}

}  // namespace
}  // namespace e2e
