#include "app/Bot.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameEvents.h"

namespace app {

namespace {
using MoveType = PlatformMoveAssignerEvents::MoveType;

// The point at parameter t along an aim, as the path follower places a body there.
engine::Vector2 PathPoint(const AimedPath& path, engine::Vector2 start, float t) {
    if (!path || path->empty()) return start;
    float total = 0.0f;
    for (const auto& s : *path) total += s.Magnitude();
    const float d = total * t * 0.95f;
    float walked = 0.0f;
    engine::Vector2 pos = start;
    engine::Vector2 last = path->front();
    for (const auto& s : *path) {
        last = s;
        if (walked + s.Magnitude() > d) break;
        walked += s.Magnitude();
        pos += s;
    }
    return pos + last.Normalized() * (d - walked);
}
// Seconds from the tap to the frog's arrival on a platform this far below the point it falls from:
// its parameter eases to t (smooth time 0.12 s) until 0.05 short, then it drops at twice gravity.
float TimeToLand(float t, float drop) {
    const float omega = 2.0f / 0.12f;
    const float e = std::exp(-omega / 60.0f);
    float glide = 0.0f;
    for (float x = 0.0f, v = 0.0f; t - x > 0.05f && glide < 2.0f; glide += 1.0f / 60.0f) {
        const float change = x - t, temp = (v + omega * change) / 60.0f;
        v = (v - omega * temp) * e;
        x = t + (change + temp) * e;
    }
    const float g = 2.0f * 9.81f;
    return glide + std::sqrt(2.0f * std::max(drop, 0.0f) / g);
}
}  // namespace

// What the game has published about the current aim and the next platform.
struct Bot::Watch {
    bool sweeping = false;   // an aim is live and no target was picked
    bool hasTarget = false;  // a place for the next platform was chosen on this aim
    float target = 0.0f;
    engine::Vector2 placed{};  // where that platform was put
    AimedPath path;
    engine::Vector2 frogPos{};
    int samples = 0;
    float t0 = 0.0f, t1 = 0.0f;  // the last two sweep parameters
    engine::Ref<engine::SceneObject> platform;
    MoveType moveType = MoveType::None;
    bool hasLastSeen = false;
    engine::Vector2 lastSeen{};
    engine::Vector2 velocity{};  // of the platform, world units per second, from what was seen
    int framesWithoutTarget = 0;
    int lessonWait = 0;  // frames of this aim spent waiting for the lesson's freeze

    engine::Listener<AimedPath, engine::Vector2> reset{VevevodMoverEvents::OnReset,
                                                       [this](const AimedPath& p, const engine::Vector2& f) {
        sweeping = true;
        hasTarget = false;
        samples = 0;
        path = p;
        frogPos = f;
        framesWithoutTarget = 0;
        lessonWait = 0;
                                                       }};
    engine::Listener<engine::Vector2, float> select{PlatformPositionerEvents::OnSelectPos,
                                                    [this](const engine::Vector2& pos, const float& t) {
        hasTarget = true;
        target = t;
        placed = pos;
                                                    }};
    engine::Listener<engine::SceneObject*> create{PlatformCreatorEvents::OnCreate,
                                                  [this](engine::SceneObject* const& p) {
        platform = p;
        moveType = MoveType::None;
        hasLastSeen = false;
        velocity = {};
                                                  }};
    engine::Listener<MoveType> assign{PlatformMoveAssignerEvents::OnAssign,
                                      [this](const MoveType& m) { moveType = m; }};
    engine::Listener<float> move{VevevodMoverEvents::OnMove, [this](const float& t) {
                                     t0 = t1;
                                     t1 = t;
                                     ++samples;
                                 }};
    engine::Listener<AimedPath, float> picked{VevevodMoverEvents::OnTarget, [this](auto&, auto&) { sweeping = false; }};
    engine::Listener<> complete{LevelTrackerEvents::OnLevelComplete, [this] { sweeping = false; }};
    engine::Listener<> runOver{RunOverTriggerEvents::OnRunOver, [this] { sweeping = false; }};
    // A control to press may be on screen: the start menu or the game-over panel showed, or the
    // freeze lesson stopped time and waits for its control.
    bool controlShown = false;
    engine::Listener<> menuShown{io::tavlo::startmenu::StartMenuEvents::OnShow, [this] { controlShown = true; }};
    engine::Listener<> panelShown{GameOverUiEvents::OnShow, [this] { controlShown = true; }};
    engine::Listener<> frozen{FreezeTutorialEvents::OnBeforeFreeze, [this] {
                                  controlShown = true;
                                  lookFrames = 30;  // half a second to take in the hand, as a player would
                              }};
    int lookFrames = 0;
    // The freeze lesson runs in this level until its second landing; the perfect bot follows it.
    int lessonLandings = -1;  // landings since the lesson began; -1: no lesson
    engine::Listener<std::int32_t, std::int32_t> level{LevelTrackerEvents::OnNewLevel,
                                                       [this](auto&, auto&) { lessonLandings = -1; }};
    engine::Listener<> lesson{FreezeTutorialEvents::OnWillShow, [this] { lessonLandings = 0; }};
    engine::Listener<engine::Vector2, engine::SceneObject*, bool> landed{FrogLandDetectorEvents::OnLand,
                                                                         [this](auto&, auto&, auto&) {
        if (lessonLandings >= 0 && ++lessonLandings >= 2) lessonLandings = -1;
                                                                         }};
    bool InLesson() const { return lessonLandings >= 0; }
};

Bot::Bot(BotKind kind, std::uint64_t seed) : _kind(kind), _rng(seed ^ 0xb07b07ULL), _watch(std::make_unique<Watch>()) {}

Bot::~Bot() = default;

void Bot::Tap(engine::Vector2 windowPoint) {
    auto& touches = engine::TouchService::Instance();
    _pendingUp = touches.InjectDown(windowPoint);
}

bool Bot::PressVisibleControl(const std::vector<std::string>& names) {
    // The layout is worked out only once a control it looks for can be pressed at all (a panel fading
    // in shows its controls for many frames before that), into a list it keeps.
    bool laidOut = false;
    const std::vector<engine::Button*> buttons = engine::Button::All();
    for (const std::string& name : names) {
        for (engine::Button* b : buttons) {
            if (b->Owner().Name() != name || !b->IsActiveAndEnabled() || !b->Interactable) continue;
            if (!laidOut) engine::UiLayout::Build(_elements);
            laidOut = true;
            for (const auto& e : _elements) {
                if (e.object != &b->Owner() || !e.blocks || e.alpha < 0.5f) continue;
                const engine::Vector2 centre = e.min + e.size * 0.5f;
                const engine::PixelRect view = engine::Screen::GameView();
                const engine::Vector2 pixel = engine::UiLayout::CanvasToPixel(centre, view);
                const float sx = static_cast<float>(engine::Screen::WindowWidth()) /
                                 static_cast<float>(engine::Screen::PixelWidth());
                const float sy = static_cast<float>(engine::Screen::WindowHeight()) /
                                 static_cast<float>(engine::Screen::PixelHeight());
                const engine::Vector2 point{pixel.x * sx, pixel.y * sy};
                if (engine::UiInput::ButtonAt(point) != b) continue;
                Tap(point);
                ++_presses;
                _pressedAt = point;
                _pressedTime = engine::Time::RealTime();
                return true;
            }
        }
    }
    return false;
}

bool Bot::PerfectWantsTap() {
    Watch& w = *_watch;
    if (!w.sweeping) return false;
    if (!w.hasTarget) {
        // No platform on this aim (nowhere left to put one): jump anyway, as a player would.
        return ++w.framesWithoutTarget > 180;
    }
    if (w.framesWithoutTarget > 3600) return true;  // a minute of sweeping: give up on this one
    if (w.samples < 2) return false;
    // A new player waits for the lesson to stop time over the platform, then taps its control;
    // only a lesson that never freezes this aim is given up on.
    if (w.InLesson() && ++w.lessonWait <= 900) return false;
    // A tap now is handled in this frame, so the Vevevod stops at the next sweep step.
    const float step = w.t1 - w.t0;
    const float next = w.t1 + step;
    engine::SceneObject* platform = w.platform.Get();
    if (w.moveType == MoveType::None || !platform) return std::fabs(next - w.target) <= std::fabs(step) * 0.5f + 1e-4f;

    // A moving platform: land where it will be. Vertical ones freeze at the jump; sideways ones
    // keep going until the dropping frog reaches them.
    const engine::Vector2 offset = w.placed - PathPoint(w.path, w.frogPos, w.target);
    const engine::Vector2 seen = platform->GetTransform().Position().XY();
    auto error = [&](float t, float ahead) {
        const engine::Vector2 landing = PathPoint(w.path, w.frogPos, t) + offset;
        const float lead = w.moveType == MoveType::Horizontal ? TimeToLand(t, landing.y - seen.y) : 0.0f;
        const engine::Vector2 there = seen + w.velocity * (lead + ahead);
        return landing - there;
    };
    const float frame = 1.0f / 60.0f;
    const engine::Vector2 now = error(next, 0.0f);
    const engine::Vector2 later = error(next + step, frame);
    float halfWidth = 0.8f;
    if (auto* box = platform->GetComponent<engine::BoxCollider2D>()) halfWidth = box->GetBounds().size.x * 0.5f;
    // The longer no step fits, the less it asks of one, so a narrow or fast platform is still tried.
    const float patience = 0.002f * static_cast<float>(++w.framesWithoutTarget);
    const float margin = std::max(0.06f, (halfWidth - 0.4f) * 0.6f) + patience;
    // Higher than planned is fine (a longer drop); lower would meet the platform from below.
    const bool heightOk = now.y >= -0.05f - patience && now.y <= 1.2f + patience;
    return heightOk && std::fabs(now.x) <= margin && std::fabs(now.x) <= std::fabs(later.x) + 1e-4f;
}

void Bot::ProcessInput() {
    if (!engine::TouchService::HasInstance()) return;
    auto& touches = engine::TouchService::Instance();
    Watch& w = *_watch;
    if (engine::SceneObject* p = w.platform.Get()) {
        const engine::Vector2 pos = p->GetTransform().Position().XY();
        const float dt = engine::Time::UnscaledDeltaTime() * engine::Time::TimeScale();
        if (w.hasLastSeen && dt > 0.0f) w.velocity = (pos - w.lastSeen) / dt;
        w.lastSeen = pos;
        w.hasLastSeen = true;
    }
    if (_pendingUp) {
        touches.InjectUp(_pendingUp);
        _pendingUp = 0;
        return;
    }
    if (_cooldown > 0) --_cooldown;
    if (w.lookFrames > 0) {
        --w.lookFrames;
        return;
    }
    if (_visitStep < Visit.size()) {
        if (_cooldown > 0) return;
        if (PressVisibleControl({Visit[_visitStep]})) {
            ++_visitStep;
            _visitWait = 0;
            _cooldown = 30;
        } else if (++_visitWait > 600) {
            engine::Log::Warning("bot: no control \"" + Visit[_visitStep] + "\" showed in 10 s; the visit ends here");
            _visitStep = Visit.size();
        }
        return;
    }
    if (_cooldown == 0 && w.controlShown && PressVisibleControl(Controls)) {
        _cooldown = 30;
        w.controlShown = false;
        return;
    }
    // Above the window's middle, clear of the start menu's play control on every shape of window, so
    // no tap is taken for that press's second click and a run plays the same at every size.
    const engine::Vector2 pixel = engine::UiLayout::CanvasToPixel({0.0f, 300.0f}, engine::Screen::GameView());
    const engine::Vector2 middle{
        pixel.x * static_cast<float>(engine::Screen::WindowWidth()) / static_cast<float>(engine::Screen::PixelWidth()),
        pixel.y * static_cast<float>(engine::Screen::WindowHeight()) /
            static_cast<float>(engine::Screen::PixelHeight())};
    bool tap = false;
    if (_kind == BotKind::Perfect) {
        tap = PerfectWantsTap();
    } else if (_kind == BotKind::Random) {
        tap = w.sweeping && engine::RandomBelow(_rng, 60) == 0;
    }
    // A tap the game would drop as the second click of the press before (near it, on a wide window)
    // waits, as a player's would: the aim goes on and it comes again.
    const bool secondClick =
        engine::Time::RealTime() - _pressedTime <= engine::TouchService::DoubleTapSeconds &&
        (middle - _pressedAt).Magnitude() <= engine::TouchService::DoubleTapUnits * touches.DistanceUnit();
    if (tap && !secondClick && !engine::UiInput::IsOverUi(middle)) {
        Tap(middle);
        ++_taps;
        w.sweeping = false;
    }
}

}  // namespace app
