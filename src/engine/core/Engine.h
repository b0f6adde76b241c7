#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace engine {

class Template;

// Platform services the frame calls at fixed points (input, rendering).
class EngineService {
public:
    virtual ~EngineService() = default;
    // Before the every-frame steps: turn queued input into touches and callbacks.
    virtual void ProcessInput() {}
    // After the resumed waits and delayed calls.
    virtual void Render() {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

// Builds a scene's objects and components (no steps run). Throws SceneFileError when it cannot.
using SceneBuilder = std::function<void(Scene&)>;

// The scene frame: owns the active scene, the objects kept across loads and the clocks, and runs
// one frame at a time in this order:
//   1. fixed steps (each: every EveryFixedStep, then the physics step, then contact/trigger reports)
//   2. input, then every EveryFrame
//   3. resumed game-time and real-time waits, delayed calls
//   4. rendering
//   5. end-of-frame waits
//   6. deferred destruction, then a requested scene load
class Engine {
public:
    // Seeds the shared random source: a new engine always starts from the same draws for a seed.
    explicit Engine(std::uint64_t seed = Random::DefaultSeed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that runs the frame; exactly one is alive at a time.
    static Engine& Current();
    static bool HasCurrent();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Loads at the end of the current frame (or at once when no frame is running).
    void LoadScene(std::string_view name);
    // Builds the scene, then replaces the active one. A scene that cannot be built throws
    // and leaves the active scene as it was.
    void LoadSceneNow(std::string_view name);
    Scene& ActiveScene();
    bool HasActiveScene() const { return static_cast<bool>(_active); }
    Scene& PersistentScene() { return *_persistent; }
    std::uint64_t SceneLoadCount() const { return _sceneLoads; }
    // A scene was loaded and its first frame has not begun: its first-frame steps have not run, so
    // what they set up (texts, controls switched off) still stands as the scene file has it.
    bool SceneStarting() const { return _sceneStarting; }
    // Wall seconds the last load took, from building the scene to its enabled steps.
    double LastLoadSeconds() const { return _lastLoadSeconds; }
    // The creation and enabled steps of the last load's components that threw, each as "FILE: object
    // 'PATH', component 'TYPE'" (each has logged its own line). A scene with any has failed at
    // creation; the game goes on without those steps.
    const std::vector<std::string>& LastLoadFaults() const { return _lastLoadFaults; }
    // Runs after every scene load, once the scene's components are created and enabled.
    void SetSceneLoadedHook(std::function<void(Scene&)> hook) { _sceneLoadedHook = std::move(hook); }

    // Moves a root object into the scene kept across loads.
    void KeepAcrossLoads(SceneObject& object);

    void AddService(EngineService* service);
    void RemoveService(EngineService* service);
    // The service of that type added last and still there, or null: such a service belongs to its
    // engine, so a new engine has none until it is given one.
    template <class T>
    T* FindService() const {
        for (auto it = _services.rbegin(); it != _services.rend(); ++it)
            if (auto* t = dynamic_cast<T*>(*it)) return t;
        return nullptr;
    }

    // One frame of the given real seconds.
    void Frame(double realSeconds);
    // The virtual clock: frames of frameSeconds until this many seconds have passed.
    void Advance(double seconds, double frameSeconds = 1.0 / 60.0);
    bool InFrame() const { return _inFrame; }

    // Longest real time one frame may count as game time (before the time scale), so a stall never
    // runs a burst of fixed steps. Real time is never clamped: real-time waits, touches and
    // real-time animators follow the clock.
    void SetMaxFrameTime(double seconds) { _maxFrameTime = seconds; }
    // Whether anything draws the frames (so by default). Without, the scene modules' work for the
    // picture alone (bodies shown between their steps) is left out; the game plays the same.
    void SetDrawnFrames(bool drawn) { _drawnFrames = drawn; }

    // Scene objects in the active and the kept scene.
    std::size_t LiveObjectCount() const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (_active)
            if (T* t = _active->FindObjectOfType<T>(includeInactive)) return t;
        return _persistent->FindObjectOfType<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if (_active) out = _active->FindObjectsOfType<T>(includeInactive);
        for (T* t : _persistent->FindObjectsOfType<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // The frame's queues: game code reaches them through Component (StartRoutine, Invoke, SetEnabled)
    // and Destroy(), which keep their rules; they are public for those callers.
    void Schedule(Routine::Handle h);
    void ScheduleInvoke(Component& owner, std::string operation, double deadline);
    bool IsInvoking(const Component& owner, std::string_view operation) const;
    void CancelInvokes(const Component& owner);
    void QueueFirstFrame(Component& component);
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);

private:
    friend class Lifecycle;
    void FixedStep();
    void RunFirstFrames();
    void Resume(Routine::Handle h);
    void Retire(Routine::Handle h);
    template <class Step>
    void EachLiveComponent(const std::vector<Component*>& (Scene::*list)() const, const char* name, Step step);
    void ResumeWaits(bool endOfFrame);
    void RunInvokes();
    void DestroyPending();
    void UnloadScene(Scene& scene);

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::string _pendingLoad;
    bool _hasPendingLoad = false;
    bool _sceneStarting = false;
    std::function<void(Scene&)> _sceneLoadedHook;
    std::uint64_t _sceneLoads = 0;
    double _lastLoadSeconds = 0.0;
    bool _inLoadStart = false;  // a load's creation and enabled steps are running
    std::vector<std::string> _lastLoadFaults;
    std::vector<EngineService*> _services;
    std::vector<Routine::Handle> _waiting;
    std::vector<Routine::Handle> _resuming;  // ResumeWaits' working lists
    std::vector<Routine::Handle> _kept;
    std::vector<Ref<Component>> _firstFrames;
    std::vector<Ref<Component>> _firstBatch;  // the first-frame steps being run
    struct PendingInvoke {
        Ref<Component> owner;
        const Component* key;
        std::string operation;
        double deadline;
    };
    std::vector<PendingInvoke> _invokes;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    // Working lists of RunInvokes and DestroyPending, kept so that a steady frame allocates nothing.
    std::vector<PendingInvoke> _due;
    std::vector<Ref<SceneObject>> _destroyingObjects;
    std::vector<Ref<Component>> _destroyingComponents;
    std::vector<SceneObject*> _destroyTree;
    bool _inFrame = false;
    int _holdDestroy = 0;  // new components run their creation and enabled steps: destruction waits
    double _maxFrameTime = 0.25;
    bool _drawnFrames = true;
    Engine* _previous = nullptr;
};

// Shortcuts to the current engine.
void Destroy(SceneObject& object);
void Destroy(Component& component);
void KeepAcrossLoads(SceneObject& object);
void LoadScene(std::string_view name);
Scene& ActiveScene();

}  // namespace engine
