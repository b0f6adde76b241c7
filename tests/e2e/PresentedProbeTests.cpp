#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "e2e/FrogProcess.h"
#include "e2e/TempDir.h"
#include "e2e/XServer.h"

namespace e2e {
namespace {

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// What the start-up bench reads: with FROG_PRESENTED_PROBE the real window game says, on the
// monotonic clock, when its first frame was shown, and then quits as after any other end.
TEST(PresentedProbe, TheFirstShownFrameIsToldAndTheGameQuits) {
    if (!InPath("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    XServer server;
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    TempDir store;
    const long long before = MonotonicNs();
    const FrogRun run =
        RunFrog({"--store", store.Str(), "--mute", "--window", "270x480"},
                {{"DISPLAY", server.display}, {"SDL_VIDEODRIVER", "x11"}, {"FROG_PRESENTED_PROBE", "1"}});
    const long long after = MonotonicNs();
    ASSERT_TRUE(run.Exited()) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    long long presented = 0;
    const std::size_t at = run.out.find("presented ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "presented %lld", &presented), 1) << run.out;
    EXPECT_GT(presented, before);
    EXPECT_LT(presented, after);
}

}  // namespace
}  // namespace e2e
