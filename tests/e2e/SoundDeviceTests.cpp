// The game in a window on a machine whose sound library finds no sound card.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/FrogProcess.h"
#include "e2e/TempDir.h"

namespace e2e {
namespace {

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ALSA with a configuration that names no device, as on a machine without a sound card; the run
// lasts past the first retry to open the device again.
TEST(NoSoundCard, StderrHoldsTheGamesOneWarningAndNoLibraryNoise) {
    TempDir dir;
    const std::string config = dir / "asound.conf";
    std::ofstream(config) << "# no cards\n";
    const FrogRun run =
        RunFrog({"--screenshot", dir / "shot.png", "--at", "2.5", "--store", dir.Str()},
                {{"SDL_VIDEODRIVER", "dummy"}, {"ALSOFT_DRIVERS", "alsa"}, {"ALSA_CONFIG_PATH", config}},
                {.unset = {"ALSOFT_LOGLEVEL"}});
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    EXPECT_EQ(CountOf(run.err, "No sound device could be opened: the game runs silent"), 1) << run.err;
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("AL lib"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace e2e
