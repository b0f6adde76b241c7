#include "engine/platform/DisplayPacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::DisplayPacer;

struct Frames {
    int frames = 0;
    int games = 0;
    int longestSkip = 0;  // most display frames in a row without a game frame
};

// Ten seconds of a display at hz whose frames come up to jitter seconds early or late.
Frames Play(double hz, int target, double jitter = 0.0) {
    DisplayPacer pacer;
    Frames run;
    int skipped = 0;
    for (int i = 0; i < static_cast<int>(hz * 10); ++i) {
        const double wobble = jitter * std::sin(i * 2.39996);  // irregular, and the same every run
        ++run.frames;
        if (pacer.Due(i / hz + wobble, target)) {
            ++run.games;
            skipped = 0;
        } else {
            run.longestSkip = std::max(run.longestSkip, ++skipped);
        }
    }
    return run;
}

TEST(DisplayPacer, KeepsToTheTargetOnFasterScreensAndRunsEveryFrameOfSlowerOnes) {
    struct Case {
        double hz;
        double jitter;
        int gamesPerSecond;  // expected, within two
        int longestSkip;
    };
    const Case cases[] = {
        {30, 0, 30, 0}, {50, 0, 50, 0}, {60, 0, 60, 0},  {60, 0.0015, 60, 0}, {59.94, 0, 60, 0}, {60.5, 0.001, 60, 0},
        {75, 0, 60, 1}, {90, 0, 60, 1}, {120, 0, 60, 1}, {120, 0.001, 60, 1}, {144, 0, 60, 2},   {240, 0, 60, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, jitter " << c.jitter * 1000 << " ms");
        const Frames run = Play(c.hz, 60, c.jitter);
        EXPECT_NEAR(run.games / 10.0, std::min(c.gamesPerSecond, static_cast<int>(std::round(c.hz))), 2.0);
        EXPECT_LE(run.longestSkip, c.longestSkip) << "game frames are spread evenly";
    }
}

TEST(DisplayPacer, WithoutATargetEveryDisplayFrameRunsOne) {
    const Frames run = Play(120, 0);
    EXPECT_EQ(run.games, run.frames);
}

// A page hidden for a while comes back to one game frame per display frame, not a burst.
TEST(DisplayPacer, NoBurstAfterAPause) {
    DisplayPacer pacer;
    for (int i = 0; i < 10; ++i) pacer.Due(i / 120.0, 60);
    int games = 0;
    for (int i = 0; i < 12; ++i) games += pacer.Due(30.0 + i / 120.0, 60) ? 1 : 0;
    EXPECT_LE(games, 7);
}

}  // namespace
