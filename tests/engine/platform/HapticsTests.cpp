/*
 * Checks the rumble chosen for each haptic code, how the rumble backend behaves with no
 * controller, and what the recording backend remembers. The rumble table is asked directly through
 * a static call, so that test needs no device. The other two go through Initialize, Haptic and
 * Release in that order, with HapticsError as the sign of a failed request.
 */
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

using engine::HapticType;
using engine::RumbleHaptics;

TEST(Haptics, RumbleStrengthGrowsFromSelectionToHeavyAndEveryCodeHasOne) {
    // Adds both parts of the rumble, so the order is checked on the total and not on low or high
    // alone.
    const auto strength = [](HapticType t) {
        const auto r = RumbleHaptics::RumbleFor(static_cast<int>(t));
        return static_cast<long>(r.low) + r.high;
    };
    EXPECT_LT(strength(HapticType::Selection), strength(HapticType::LightImpact));
    EXPECT_LT(strength(HapticType::LightImpact), strength(HapticType::MediumImpact));
    EXPECT_LT(strength(HapticType::MediumImpact), strength(HapticType::HeavyImpact));
    for (int code = 0; code < engine::HapticTypeCount; ++code) {
        const auto r = RumbleHaptics::RumbleFor(code);
        EXPECT_GT(r.ms, 0u) << code;
        EXPECT_LE(r.ms, 200u) << "a tap, not a buzz: " << code;
    }
    // The codes just past either end must throw, not fall back to some default rumble.
    EXPECT_THROW(RumbleHaptics::RumbleFor(7), engine::HapticsError);
    EXPECT_THROW(RumbleHaptics::RumbleFor(-1), engine::HapticsError);
}

TEST(Haptics, RumbleWithoutAControllerFailsEachRequestAndReleasesCleanly) {
    RumbleHaptics rumble;
    try {
        rumble.Initialize();
    } catch (const engine::HapticsError&) {
        // a machine without the controller subsystem: requests fail the same way
    }
    // Asked after Initialize, since SDL counts joysticks only once its joystick subsystem is up.
    // With a real controller the requests below could succeed.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is connected";
    EXPECT_THROW(rumble.Haptic(static_cast<int>(HapticType::LightImpact), false), engine::HapticsError);
    EXPECT_THROW(rumble.Haptic(static_cast<int>(HapticType::HeavyImpact), false), engine::HapticsError);
    rumble.Release();
    rumble.Release();  // twice is harmless
    // SDL counts how often a subsystem was started, so this also needs every other user in the
    // process to have let go of it.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST(Haptics, RecordingKeepsTheRecentCallsAndCountsEveryRequestByType) {
    engine::RecordingHaptics rec;
    rec.Initialize();
    rec.Haptic(4, false);
    rec.Haptic(6, false);
    rec.Haptic(4, false);
    rec.FailEveryCall = true;
    // A request that throws is still recorded and counted: it is the last 6 in the codes below and
    // the second of the two counted for type 6.
    EXPECT_THROW(rec.Haptic(6, false), engine::HapticsError);
    rec.FailEveryCall = false;
    rec.Release();
    EXPECT_EQ(rec.HapticCodes(), (std::vector<int>{4, 6, 4, 6}));
    EXPECT_EQ(rec.Requests()[4], 2);
    EXPECT_EQ(rec.Requests()[6], 2);
    // Initialize, four requests and Release make six.
    ASSERT_EQ(rec.Calls().size(), 6u);
    EXPECT_EQ(rec.Calls().front().op, engine::RecordingHaptics::Op::Initialize);
    EXPECT_EQ(rec.Calls().back().op, engine::RecordingHaptics::Op::Release);
    EXPECT_STREQ(engine::HapticTypeName(4), "light_impact");

    // A long run: the counts stay exact, the calls kept do not grow with it, the last one is there.
    for (int i = 0; i < 100000; ++i) rec.Haptic(i % 2 ? 4 : 6, false);
    // Odd i sends 4 and even i sends 6, so each gains 50000 on top of the earlier 2. The last i is
    // 99999, which is odd, hence the final code 4.
    EXPECT_EQ(rec.Requests()[4], 2 + 50000);
    EXPECT_EQ(rec.Requests()[6], 2 + 50000);
    // The bounds leave open when old calls are dropped: the list may grow to twice RecentCalls but
    // must never keep fewer than RecentCalls after a long run.
    EXPECT_LE(rec.Calls().size(), 2 * engine::RecordingHaptics::RecentCalls);
    EXPECT_GE(rec.Calls().size(), engine::RecordingHaptics::RecentCalls);
    EXPECT_EQ(rec.Calls().back().typeCode, 4);
    EXPECT_STREQ(engine::HapticTypeName(6), "heavy_impact");
}

}  // namespace
