#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ControllerButtons.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/input/Touch.h"

namespace engine {

// The one touch service: turns the mouse, fingers and the space key of a window (HandleEvent) and
// injected touches (tests, headless runs, the bot) into touches, and runs the gesture recognizers on
// them at the frame's input point (EngineService::ProcessInput, before the every-frame steps). The
// UI's filter sees each touch first and may take it. It also latches the back key (Input).
//
// Two kinds of touch reach no recognizer, so that they never act on the game behind the UI:
// - the second tap of a double tap on the UI: a touch that goes down within DoubleTapSeconds of the
//   lift of a touch the UI had, within DoubleTapUnits of where it lifted (the control it pressed may
//   be gone by then: the play control hides, the new-game control reloads the scene);
// - a touch that goes down while new touches are held (the window is away, HoldNewTouches): it
//   reaches neither the UI nor the recognizers, nor do its moves and lift.
//
// Create it after the engine and destroy it before; it adds itself to the engine's services.
class TouchService : public EngineService {
public:
    explicit TouchService(Engine& engine);
    ~TouchService() override;
    TouchService(const TouchService&) = delete;
    TouchService& operator=(const TouchService&) = delete;

    // The running engine's service (the one made last); throws NullReferenceError when it has none.
    static TouchService& Instance();
    static bool HasInstance();

    // Draw the current touches on screen (through the drawer the renderer installs).
    void SetShowTouches(bool show) { _showTouches = show; }
    bool ShowTouches() const { return _showTouches; }
    using TouchDrawer = std::function<void(const std::vector<Touch>&)>;
    void SetTouchDrawer(TouchDrawer drawer) { _drawer = std::move(drawer); }

    // Window points per distance unit of the recognizers: a hundredth of the window's shorter side
    // (engine::Screen), so the same gesture measures the same on every screen.
    float DistanceUnit() const;

    // Installed by the UI: asked first for every touch (see TouchFilter).
    void SetTouchFilter(TouchFilter filter) { _filter = std::move(filter); }
    // Installed by the UI: where space and Enter press, when a control is to be pressed by keys.
    // Without one, space is a touch at the window's middle and Enter is nothing.
    using KeyTarget = std::function<std::optional<Vector2>()>;
    void SetKeyTarget(KeyTarget target) { _keyTarget = std::move(target); }

    // The recognizer sees touches that go down from now on. With an owner (a component or scene
    // object) it is dropped once the owner is destroyed, for example when its scene is unloaded.
    void AddRecognizer(std::shared_ptr<GestureRecognizer> recognizer, const Object* owner = nullptr);
    void RemoveRecognizer(GestureRecognizer& recognizer);
    std::size_t RecognizerCount() const;

    // A window's SDL event. SDL's synthetic duplicates (mouse events made from fingers, fingers
    // made from mouse clicks) are dropped so that one tap is one touch. Returns true when the event
    // became a touch report or a back key press.
    bool HandleEvent(const SDL_Event& event);

    // A press of space or Enter, or of a game controller's button (ControllerButtons): a touch that
    // goes down on the control keys press (KeyTarget), or, when none shows and tapsWithoutControl,
    // at the window's middle; none otherwise. The caller lifts it.
    std::optional<int> PressAsKey(bool tapsWithoutControl);

    // Injected touches, in window points; handled at the next input point, in order.
    int InjectDown(Vector2 position);
    void InjectMove(int touchId, Vector2 position);
    void InjectUp(int touchId);

    // What the service took in at an input point, in order: for recording a game to play it again.
    enum class InputReport { Down, Move, Up, Back };
    using ReportObserver = std::function<void(InputReport, int touchId, Vector2 position)>;
    void SetReportObserver(ReportObserver observer) { _observer = std::move(observer); }

    // Every touch that is down now, the UI's included.
    std::vector<Touch> ActiveTouches() const;

    // An ordinary double click leaves up to half a second between its clicks (the usual system
    // setting), so its second click is held off for that long.
    static constexpr double DoubleTapSeconds = 0.5;  // seconds of real time
    static constexpr float DoubleTapUnits = 10.0f;   // distance units (DistanceUnit)

    // While held, touches that go down are dropped, those queued and not yet handled too.
    void HoldNewTouches(bool hold);
    bool HoldsNewTouches() const { return _hold; }

    void ProcessInput() override;
    void Render() override;

private:
    friend class GestureRecognizer;
    enum class Kind { Down, Move, Up };
    struct Pending {
        Kind kind;
        int id;
        std::optional<Vector2> position;
        bool held = false;  // a touch that went down while new touches were held
    };
    struct Live {
        Touch touch;
        bool takenByUi = false;
        bool held = false;
    };

    void Queue(Kind kind, int id, std::optional<Vector2> position);
    void Apply(const Pending& report, double now);
    bool Present(const GestureRecognizer& r) const;
    using List = std::vector<std::shared_ptr<GestureRecognizer>>;
    class Snapshot {
    public:
        explicit Snapshot(TouchService& service);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        List::const_iterator begin() const { return _list->begin(); }
        List::const_iterator end() const { return _list->end(); }

    private:
        TouchService& _service;
        List* _list;
    };
    void DropGone();
    void Report(GestureRecognizer& recognizer, GestureState previous);
    static Vector2 WindowSize();
    static Vector2 FingerPosition(const SDL_TouchFingerEvent& finger);

    Engine& _engine;
    std::vector<std::shared_ptr<GestureRecognizer>> _recognizers;
    std::vector<Pending> _pending;
    std::vector<Pending> _applying;  // the reports being handled now
    std::vector<std::unique_ptr<List>> _snapshots;
    std::size_t _snapshotDepth = 0;
    std::vector<Live> _touches;
    TouchFilter _filter;
    KeyTarget _keyTarget;
    TouchDrawer _drawer;
    ReportObserver _observer;
    bool _showTouches = false;
    bool _hold = false;
    std::optional<std::pair<double, Vector2>> _uiLift;  // real time and place of the last lift of a UI touch
    int _nextId = 1;
    std::optional<int> _mouseTouch;
    std::optional<int> _spaceTouch;  // the touch of a held space or Enter key
    SDL_Keycode _touchKey = SDLK_UNKNOWN;
    ControllerButtons _pad{*this};
    std::map<std::pair<std::int64_t, std::int64_t>, int> _fingers;  // (device, finger) -> touch id
};

}  // namespace engine
