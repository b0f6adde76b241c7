#include "engine/platform/GameControllers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Haptics.h"
#include "support/VirtualPad.h"

namespace frogtest {
namespace {

using engine::HapticType;

// SDL's events handed on, as the window's loop does each turn.
void Poll(engine::GameControllers& controllers) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) controllers.HandleEvent(e);
}

class Controllers : public ::testing::Test {
protected:
    void SetUp() override {
        controllers = std::make_shared<engine::GameControllers>();
        if (!controllers->Started()) GTEST_SKIP() << "no game-controller subsystem: " << SDL_GetError();
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is connected";
        rumble.Initialize();
    }
    void TearDown() override { rumble.Release(); }
    void Light() { rumble.Haptic(static_cast<int>(HapticType::LightImpact), false); }

    std::shared_ptr<engine::GameControllers> controllers;
    engine::RumbleHaptics rumble{controllers};
};

// Plugged in and pulled out while the game plays: the rumble follows, and without a controller a
// request fails as the guard around it expects, nothing worse.
TEST_F(Controllers, PluggedInAndPulledOutWhilePlayingTheRumbleFollows) {
    EXPECT_THROW(Light(), engine::HapticsError) << "none plugged in yet";
    auto first = std::make_unique<VirtualPad>();
    Poll(*controllers);
    ASSERT_EQ(controllers->Count(), 1u);
    Light();
    ASSERT_EQ(first->rumbles.size(), 1u);
    const auto light = engine::RumbleHaptics::RumbleFor(static_cast<int>(HapticType::LightImpact));
    EXPECT_EQ(first->rumbles[0].low, light.low);
    EXPECT_EQ(first->rumbles[0].high, light.high);

    first->Unplug();
    Poll(*controllers);
    EXPECT_EQ(controllers->Count(), 0u);
    EXPECT_THROW(Light(), engine::HapticsError);

    VirtualPad second;
    Poll(*controllers);
    rumble.Haptic(static_cast<int>(HapticType::HeavyImpact), false);
    ASSERT_EQ(second.rumbles.size(), 1u);
    EXPECT_EQ(second.rumbles[0].high, engine::RumbleHaptics::RumbleFor(6).high);
}

// (Which pad SDL's virtual driver hands a rumble to is not the test: with two it mixes them up.)
TEST_F(Controllers, TheControllerUsedLastIsTheOneToRumble) {
    VirtualPad one, two;
    Poll(*controllers);
    ASSERT_EQ(controllers->Count(), 2u);
    two.Set(SDL_CONTROLLER_BUTTON_A, true);
    Poll(*controllers);
    EXPECT_EQ(controllers->Active(), SDL_GameControllerFromInstanceID(two.id));
    one.Set(SDL_CONTROLLER_BUTTON_START, true);
    Poll(*controllers);
    EXPECT_EQ(controllers->Active(), SDL_GameControllerFromInstanceID(one.id));
    one.Unplug();
    Poll(*controllers);
    EXPECT_EQ(controllers->Active(), SDL_GameControllerFromInstanceID(two.id)) << "the one left";
}

// Nobody handed SDL's events on (a backend of its own): a controller that came is found at the
// request, one that went is forgotten.
TEST_F(Controllers, WithoutItsEventsAControllerIsFoundAtTheRequest) {
    {
        VirtualPad pad;
        Light();
        EXPECT_EQ(pad.rumbles.size(), 1u);
    }
    EXPECT_THROW(Light(), engine::HapticsError);
    EXPECT_EQ(controllers->Count(), 0u);
}

}  // namespace
}  // namespace frogtest
