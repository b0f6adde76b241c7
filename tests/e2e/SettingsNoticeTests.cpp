/*
 * Compares screenshots of a run with unreadable settings against a run without a settings file, at
 * 1 and at 10 seconds. The early pair must differ in the top band and hardly at all below it; the
 * late pair must match in the band again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/FrogProcess.h"
#include "e2e/Picture.h"
#include "e2e/TempDir.h"

namespace e2e {
namespace {

// Unreadable settings are said on screen, not only on stderr, and the notice goes again by itself.
TEST(SettingsNotice, AnUnreadableSettingsFileIsShownOnScreenForAWhile) {
    const Box topBand{0.05, 0.02, 0.7, 0.09};
    auto shot = [](bool corrupt, const char* at) {
        TempDir store, files;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game starts.
        if (corrupt) std::ofstream(store / "settings.json") << "{not json";
        const std::string png = files / "shot.png";
        const FrogRun run = RunFrog({"--headless", "--screenshot", png, "--at", at, "--store", store.Str()});
        EXPECT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
        auto picture = Picture::Load(png);
        EXPECT_TRUE(picture.has_value());
        return picture.value_or(Picture{});
    };
    const Picture clean = shot(false, "1"), noticed = shot(true, "1");
    // An unloaded picture arrives here with width 0, for which ShareDiffering gives 0.0 and the
    // "less than" checks would pass.
    ASSERT_GT(clean.width, 0);
    ASSERT_GT(noticed.width, 0);
    EXPECT_GT(ShareDiffering(clean, noticed, topBand), 0.5) << "the notice covers the top band";
    EXPECT_LT(ShareDiffering(clean, noticed, {0.1, 0.4, 0.9, 0.9}), 0.01) << "and nothing else";
    EXPECT_LT(ShareDiffering(shot(false, "10"), shot(true, "10"), topBand), 0.01) << "gone after a few seconds";
}

}  // namespace
}  // namespace e2e
