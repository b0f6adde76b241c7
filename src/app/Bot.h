#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiLayout.h"

namespace app {

// Plays by touching the screen, as a player would. It presses the start menu's play control and
// the game-over panel's new-game control where they are drawn, and taps during the sweep: `perfect`
// when the next sweep step will be where the next platform was placed (it watches the events the
// game raises), `random` at random moments. It injects touches before the touch service handles
// input, so a tap it makes in a frame is the touch of that frame.
class Bot : public engine::EngineService {
public:
    Bot(BotKind kind, std::uint64_t seed);
    ~Bot() override;

    void ProcessInput() override;

    std::int64_t Taps() const { return _taps; }
    std::int64_t ButtonPresses() const { return _presses; }

    // Names of the controls it presses, in the order it looks for them.
    std::vector<std::string> Controls = {"PlayButton", "NewGameBtn", "Hand"};
    // Controls pressed one after the other, each once it shows, before any other tap.
    std::vector<std::string> Visit;
    // The settings, both switches off, the privacy page and its pop-up, and back to the game.
    static std::vector<std::string> PrivacyVisit() {
        return {"Toggle", "Sound", "Vibrations", "Privacy", "Details", "Close", "Back"};
    }

private:
    struct Watch;
    bool PressVisibleControl(const std::vector<std::string>& names);
    void Tap(engine::Vector2 windowPoint);
    bool PerfectWantsTap();

    BotKind _kind;
    std::mt19937_64 _rng;
    std::unique_ptr<Watch> _watch;
    std::int64_t _taps = 0;
    std::int64_t _presses = 0;
    int _cooldown = 0;   // frames before it may press a control again
    int _pendingUp = 0;  // injected touch to lift next frame
    // The last control pressed: where (window points) and when (seconds of real time). The game takes
    // a touch that soon after, that near, as the press's second click and drops it.
    engine::Vector2 _pressedAt;
    double _pressedTime = -1e9;
    std::size_t _visitStep = 0;
    int _visitWait = 0;  // frames the current visit step has waited for its control
    std::vector<engine::UiElement> _elements;
};

}  // namespace app
