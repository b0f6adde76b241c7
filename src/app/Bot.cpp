#include "app/Bot.h"

#include <cmath>

#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameEvents.h"

namespace app {

// What the game has published about the current aim.
struct Bot::Watch {
    bool sweeping = false;   // an aim is live and no target was picked
    bool hasTarget = false;  // a place for the next platform was chosen on this aim
    float target = 0.0f;
    int samples = 0;
    float t0 = 0.0f, t1 = 0.0f;  // the last two sweep parameters

    engine::Listener<AimedPath, engine::Vector2> reset{VevevodMoverEvents::OnReset, [this](auto&, auto&) {
                                                         sweeping = true;
                                                         hasTarget = false;
                                                         samples = 0;
                                                     }};
    engine::Listener<engine::Vector2, float> select{PlatformPositionerEvents::OnSelectPos, [this](auto&, const float& t) {
                                                        hasTarget = true;
                                                        target = t;
                                                    }};
    engine::Listener<float> move{VevevodMoverEvents::OnMove, [this](const float& t) {
                                     t0 = t1;
                                     t1 = t;
                                     ++samples;
                                 }};
    engine::Listener<AimedPath, float> picked{VevevodMoverEvents::OnTarget, [this](auto&, auto&) { sweeping = false; }};
    engine::Listener<> complete{LevelTrackerEvents::OnLevelComplete, [this] { sweeping = false; }};
    engine::Listener<> runOver{RunOverTriggerEvents::OnRunOver, [this] { sweeping = false; }};
};

Bot::Bot(BotKind kind, std::uint64_t seed) : _kind(kind), _rng(seed ^ 0xb07b07ULL), _watch(std::make_unique<Watch>()) {}

Bot::~Bot() = default;

void Bot::Tap(engine::Vector2 windowPoint) {
    auto& touches = engine::TouchService::Instance();
    _pendingUp = touches.InjectDown(windowPoint);
}

bool Bot::PressVisibleControl() {
    const auto elements = engine::UiLayout::Build();
    for (const std::string& name : Controls) {
        for (engine::Button* b : engine::Button::All()) {
            if (b->Owner().Name() != name || !b->IsActiveAndEnabled() || !b->Interactable) continue;
            for (const auto& e : elements) {
                if (e.object != &b->Owner() || !e.blocks || e.alpha < 0.5f) continue;
                const engine::Vector2 centre = e.min + e.size * 0.5f;
                const engine::PixelRect view = engine::Screen::GameView();
                const engine::Vector2 pixel = engine::UiLayout::CanvasToPixel(centre, view);
                const float sx = static_cast<float>(engine::Screen::WindowWidth()) / static_cast<float>(engine::Screen::PixelWidth());
                const float sy = static_cast<float>(engine::Screen::WindowHeight()) / static_cast<float>(engine::Screen::PixelHeight());
                const engine::Vector2 point{pixel.x * sx, pixel.y * sy};
                if (engine::UiInput::ButtonAt(point) != b) continue;
                Tap(point);
                ++_presses;
                return true;
            }
        }
    }
    return false;
}

bool Bot::PerfectWantsTap() {
    Watch& w = *_watch;
    if (!w.sweeping || !w.hasTarget || w.samples < 2) return false;
    // The tap is handled now, so the Vevevod stops at the next sweep step.
    const float step = w.t1 - w.t0;
    const float next = w.t1 + step;
    return std::fabs(next - w.target) <= std::fabs(step) * 0.5f + 1e-4f;
}

void Bot::ProcessInput() {
    if (!engine::TouchService::HasInstance()) return;
    auto& touches = engine::TouchService::Instance();
    if (_pendingUp) {
        touches.InjectUp(_pendingUp);
        _pendingUp = 0;
        return;
    }
    if (_cooldown > 0) --_cooldown;
    if (_cooldown == 0 && PressVisibleControl()) {
        _cooldown = 30;
        return;
    }
    const engine::Vector2 middle{engine::Screen::WindowWidth() * 0.5f, engine::Screen::WindowHeight() * 0.5f};
    bool tap = false;
    if (_kind == BotKind::Perfect) {
        tap = PerfectWantsTap();
    } else if (_kind == BotKind::Random) {
        tap = _watch->sweeping && std::uniform_int_distribution<int>(0, 59)(_rng) == 0;
    }
    if (tap && !engine::UiInput::IsOverUi(middle)) {
        Tap(middle);
        ++_taps;
        _watch->sweeping = false;
    }
}

}  // namespace app
