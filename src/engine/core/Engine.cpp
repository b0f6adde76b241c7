/*
 * Drives the running scene. Frame turns elapsed real time into clock values, fixed steps,
 * per-frame steps, resumed routines and delayed calls, and ends with destruction and a requested
 * load. Steps can start routines, queue calls, destroy objects or ask for another scene while
 * lists are being walked, so such requests land in queues that are swapped out or drained at set
 * points. Two members decide when destruction happens: _inFrame puts it off to the end of the
 * frame, and _holdDestroy puts it off while component steps or a destruction round are under way.
 * The clocks are global state that a new engine resets.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Lifecycle.h"
#include "engine/core/Registry.h"
#include "engine/core/StepProfile.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Each new engine puts itself here and its destructor puts the previous one back, so nested
// engines must end in reverse order of creation.
Engine* g_current = nullptr;
// Durations and step lengths come as floats: a wait of 0.2 s, or a frame of three step lengths,
// must not miss its frame by the float's rounding.
constexpr double TimeEpsilon = 1e-6;
}  // namespace

namespace detail {
// The clock reading that matches a wait's deadline, in seconds or, for NextFrame, in frames.
// ResumeWaits compares against the same clocks, so the two must change together.
double NowOn(WaitKind kind) {
    switch (kind) {
        case WaitKind::GameSeconds: return Time::GameTime();
        case WaitKind::RealSeconds: return Time::RealTime();
        case WaitKind::NextFrame: return static_cast<double>(Time::FrameCount());
        default: return 0.0;
    }
}
}  // namespace detail

// _previous takes g_current in the initializer list, before the body overwrites it.
Engine::Engine(std::uint64_t seed) : _persistent(std::make_unique<Scene>("kept")), _previous(g_current) {
    g_current = this;
    Random::Seed(seed);
    Time::Current() = Time::State{};
}

// Unloading runs components' last steps, which may call Engine::Current(), so g_current is
// restored last. The active scene goes before the kept one.
Engine::~Engine() {
    if (_active) UnloadScene(*_active);
    _active.reset();
    UnloadScene(*_persistent);
    _persistent.reset();
    // The components are gone by now. Their StopAllRoutines writes into the promises of waiting
    // routines, so those frames had to outlive them. It only marks scheduled routines cancelled,
    // which leaves the freeing to this loop.
    for (auto h : _waiting) h.destroy();
    _waiting.clear();
    g_current = _previous;
}

Engine& Engine::Current() {
    if (!g_current) throw NullReferenceError("No engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// Registering a name again replaces its builder.
void Engine::RegisterScene(std::string name, SceneBuilder builder) { _builders[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return _builders.find(name) != _builders.end(); }

// Of several requests in one frame the last wins. An unknown name throws to the caller outside a
// frame, but inside one it is only found at the end of the frame and logged there.
void Engine::LoadScene(std::string_view name) {
    if (!_inFrame) {
        LoadSceneNow(name);
        return;
    }
    _pendingLoad = std::string(name);
    _hasPendingLoad = true;
}

void Engine::LoadSceneNow(std::string_view name) {
    const auto started = std::chrono::steady_clock::now();
    auto it = _builders.find(name);
    if (it == _builders.end()) throw SceneFileError("No scene named '" + std::string(name) + "'");
    auto scene = std::make_unique<Scene>(std::string(name));
    // A scene starts at normal speed on the default step, whatever the last one left (a reload in
    // slow motion or while frozen); its own physics settings may set another step while it builds.
    Time::State& t = Time::Current();
    const float scale = t.timeScale, step = t.fixedDelta;
    t.timeScale = 1.0f;
    t.fixedDelta = Time::State{}.fixedDelta;
    try {
        it->second(*scene);
    } catch (...) {
        t.timeScale = scale;  // the active scene stays as it was, and so do its clocks
        t.fixedDelta = step;
        throw;
    }
    // The old scene's last steps run while _active still points to it, and the assignment below
    // then frees it. Both scenes exist at this moment, and the clock settings are already the new
    // scene's.
    if (_active) UnloadScene(*_active);
    _active = std::move(scene);
    ++_sceneLoads;
    _sceneStarting = true;
    // Every component is created, then enabled, before any first-frame step.
    const std::vector<Component*> components = _active->ComponentList();
    _lastLoadFaults.clear();
    _inLoadStart = true;
    Lifecycle::Start(components);
    _inLoadStart = false;
    // Carries out what the creation and enabled steps asked to destroy, before the services see
    // the scene. Within a running frame, that frame's own DestroyPending does it.
    if (!_inFrame) DestroyPending();
    for (EngineService* s : _services) Lifecycle::Guard([&] { s->OnSceneLoaded(*_active); });
    _lastLoadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (_sceneLoadedHook) _sceneLoadedHook(*_active);
}

Scene& Engine::ActiveScene() {
    if (!_active) throw NullReferenceError("No scene is loaded");
    return *_active;
}

// Hands the object and all its descendants from their scene to the kept one. An object already
// there is left alone without a warning.
void Engine::KeepAcrossLoads(SceneObject& object) {
    if (&object.GetScene() == _persistent.get()) return;
    if (object.GetTransform().Parent()) {
        Log::Warning("Only root objects can be kept across loads: '" + object.Path() + "'");
        return;
    }
    Scene& from = object.GetScene();
    std::vector<SceneObject*> tree{&object};
    // Walks by index because the vector grows as it is read. A root with children A and B, where A
    // has child C, gives root, A, B, C.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->GetTransform().Children()) tree.push_back(&c->Owner());
    for (SceneObject* o : tree) _persistent->Adopt(from.Release(*o));
    // The old scene's modules are told only after the whole tree has moved, so none of them sees
    // it half in each scene.
    for (SceneObject* o : tree)
        for (SceneModule* m : from.Modules()) Lifecycle::Guard([&] { m->OnObjectMoved(*o, *_persistent); });
}

// The engine keeps a plain pointer and never deletes it. A service must be removed before it dies,
// and the destructor still calls those left, through UnloadScene. Services are called in the order
// they were added.
void Engine::AddService(EngineService* service) { _services.push_back(service); }

void Engine::RemoveService(EngineService* service) { std::erase(_services, service); }

std::size_t Engine::LiveObjectCount() const {
    return (_active ? _active->ObjectCount() : 0) + _persistent->ObjectCount();
}

// Queued as a Ref, so a component freed before its turn is skipped.
void Engine::QueueFirstFrame(Component& component) { _firstFrames.emplace_back(&component); }

void Engine::RunFirstFrames() {
    // Both lists keep their memory: switching an object on allocates nothing here.
    while (!_firstFrames.empty()) {
        // Steps that switch on other components add to _firstFrames while this batch is walked.
        // The swap keeps the two apart, and the loop runs the newcomers before returning.
        _firstBatch.swap(_firstFrames);
        for (auto& r : _firstBatch)
            if (Component* c = r.Get()) Lifecycle::FirstFrame(*c);
        _firstBatch.clear();
    }
}

template <class Step>
void Engine::EachLiveComponent(const std::vector<Component*>& (Scene::*which)() const, const char* name, Step step) {
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        if (!scene) continue;
        const auto& list = (scene->*which)();
        const std::size_t n = list.size();  // components added during the step wait for the next one
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            // Asked at each turn, since an earlier step of this walk may have disabled the
            // component.
            if (Lifecycle::Live(*c)) Lifecycle::Guard(*c, name, [&] { step(*c); });
        }
    }
}

void Engine::FixedStep() {
    const double profiled = StepProfile::on ? StepProfile::Now() : 0.0;
    auto& t = Time::Current();
    t.inFixedStep = true;
    ++t.fixedSteps;
    RunFirstFrames();
    // The list holds the classes known to have the step; the mark catches the others at their first call.
    EachLiveComponent(&Scene::EveryFixedStepList, "EveryFixedStep", [](Component& c) {
        if (Lifecycle::HasFixedStep(c)) c.EveryFixedStep();
    });
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        if (!scene) continue;
        for (SceneModule* m : scene->Modules()) Lifecycle::Guard([&] { m->AfterFixedStep(t.fixedDelta); });
    }
    t.inFixedStep = false;
    if (StepProfile::on) StepProfile::fixedSeconds += StepProfile::Now() - profiled;
}

void Engine::Frame(double realSeconds) {
    auto& t = Time::Current();
    _inFrame = true;
    // Real time follows the clock; game time counts at most _maxFrameTime of it, so a stall
    // never runs a burst of fixed steps.
    const double real = std::max(realSeconds, 0.0);
    // With the limit at 0.25 and a time scale of 0.5, a stall of 2 s adds 2 s of real time but
    // 0.125 s of game time.
    const double game = std::min(real, _maxFrameTime) * t.timeScale;
    t.unscaledDelta = static_cast<float>(real);
    t.realDelta = real;
    t.delta = static_cast<float>(game);
    t.realTime += real;
    t.gameTime += game;

    RunFirstFrames();
    _sceneStarting = false;
    t.fixedAccumulator += game;
    // With a step of 0.02, 0.125 s runs six steps and leaves 0.005 for the next frame. The scale
    // is read again each round, so a step that freezes the game stops the remaining ones.
    while (t.fixedAccumulator + TimeEpsilon >= t.fixedDelta && t.timeScale > 0.0f) {
        t.fixedAccumulator -= t.fixedDelta;
        FixedStep();
    }
    // The tolerance can let a step run slightly early, which leaves a tiny negative rest.
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

    for (EngineService* s : _services) Lifecycle::Guard([&] { s->ProcessInput(); });
    // Input callbacks may have switched components on; they get their first-frame step before the
    // EveryFrame below.
    RunFirstFrames();
    EachLiveComponent(&Scene::EveryFrameList, "EveryFrame", [](Component& c) { c.EveryFrame(); });

    ResumeWaits(false);
    RunInvokes();
    auto eachModule = [&](void (SceneModule::*hook)()) {
        for (Scene* scene : {_active.get(), _persistent.get()})
            if (scene)
                for (SceneModule* m : scene->Modules()) Lifecycle::Guard([&] { (m->*hook)(); });
    };
    if (_drawnFrames) eachModule(&SceneModule::BeforeRender);
    // The services are called even when frames are not drawn; only the modules' hooks are left
    // out.
    for (EngineService* s : _services) Lifecycle::Guard([&] { s->Render(); });
    if (_drawnFrames) eachModule(&SceneModule::AfterRender);
    ResumeWaits(true);

    // _inFrame is still true here, so a scene load asked for by a destroyed step waits for the
    // check below.
    DestroyPending();
    ++t.frameCount;
    _inFrame = false;
    if (_hasPendingLoad) {
        _hasPendingLoad = false;
        const std::string name = std::move(_pendingLoad);
        try {
            LoadSceneNow(name);
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
}

// The last frame is cut to fit: 0.05 s in frames of 0.02 gives 0.02, 0.02 and 0.01. A frame longer
// than _maxFrameTime still counts as only that much game time.
void Engine::Advance(double seconds, double frameSeconds) {
    if (frameSeconds <= 0.0) frameSeconds = 1.0 / 60.0;
    double left = seconds;
    while (left > TimeEpsilon) {
        const double step = std::min(frameSeconds, left);
        Frame(step);
        left -= step;
    }
}

void Engine::Schedule(Routine::Handle h) {
    // From here the engine owns the coroutine frame: StopAllRoutines destroys unscheduled routines
    // itself but only marks scheduled ones cancelled.
    h.promise().scheduled = true;
    Resume(h);
    if (h.done() || h.promise().cancelled)
        Retire(h);
    else
        _waiting.push_back(h);
}

void Engine::Resume(Routine::Handle h) {
    auto& p = h.promise();
    p.running = true;
    h.resume();
    p.running = false;
    // The promise holds what the routine threw. It is thrown again inside Guard, so that it is
    // logged like a failing step. The owner is null if the routine's component stopped it
    // meanwhile.
    if (p.error) {
        auto error = std::exchange(p.error, nullptr);
        if (Component* owner = p.owner)
            Lifecycle::Guard(*owner, "routine", [&] { std::rethrow_exception(error); });
        else
            Lifecycle::Guard([&] { std::rethrow_exception(error); });
    }
}

void Engine::Retire(Routine::Handle h) {
    // The promise lives in the coroutine frame, so the owner's list is updated before the frame is
    // destroyed. A routine stopped by StopAllRoutines has no owner and is already off that list.
    if (Component* owner = h.promise().owner) std::erase(owner->_routines, h);
    h.destroy();
}

void Engine::ResumeWaits(bool endOfFrame) {
    if (_waiting.empty()) return;
    // Both lists keep their memory between frames.
    std::vector<Routine::Handle>& waiting = _resuming;
    std::vector<Routine::Handle>& keep = _kept;
    // Leaves _waiting empty, so that routines started by a resumed one can be queued without
    // disturbing this walk.
    waiting.swap(_waiting);
    keep.clear();
    for (auto h : waiting) {
        auto& p = h.promise();
        if (p.cancelled) {
            Retire(h);
            continue;
        }
        bool due = false;
        if (endOfFrame) {
            due = p.wait == WaitKind::EndOfFrame;
        } else {
            switch (p.wait) {
                case WaitKind::GameSeconds: due = Time::GameTime() + TimeEpsilon >= p.deadline; break;
                case WaitKind::RealSeconds: due = Time::RealTime() + TimeEpsilon >= p.deadline; break;
                // Strictly greater: with a deadline of 7 the routine resumes when the frame count
                // reads 8.
                case WaitKind::NextFrame: due = static_cast<double>(Time::FrameCount()) > p.deadline; break;
                case WaitKind::None: due = true; break;
                default: break;
            }
        }
        if (!due) {
            keep.push_back(h);
            continue;
        }
        // A routine is resumed at most once per pass. If its next wait is already over, it still
        // stays until a later pass.
        Resume(h);
        if (h.done() || p.cancelled)
            Retire(h);
        else
            keep.push_back(h);
    }
    // Routines started while resuming were queued on _waiting meanwhile.
    keep.insert(keep.end(), _waiting.begin(), _waiting.end());
    _waiting.swap(keep);
    keep.clear();
    waiting.clear();
}

void Engine::ScheduleInvoke(Component& owner, std::string operation, double deadline) {
    // The Ref tells whether the owner still exists, while the plain pointer serves only for
    // comparing. IsInvoking checks both, since a later component could get a freed one's address.
    _invokes.push_back({Ref<Component>(&owner), &owner, std::move(operation), deadline});
}

bool Engine::IsInvoking(const Component& owner, std::string_view operation) const {
    for (auto& i : _invokes)
        if (i.key == &owner && i.owner.Get() && i.operation == operation) return true;
    return false;
}

void Engine::CancelInvokes(const Component& owner) {
    std::erase_if(_invokes, [&](const PendingInvoke& i) { return i.key == &owner; });
}

void Engine::RunInvokes() {
    if (_invokes.empty()) return;
    const double now = Time::GameTime() + TimeEpsilon;
    std::vector<PendingInvoke>& due = _due;  // keeps its memory; the calls below cannot come back here
    due.clear();
    // Due calls are taken out before any runs, because a call may schedule another and change
    // _invokes. One that reschedules itself with no delay therefore runs next frame.
    std::erase_if(_invokes, [&](PendingInvoke& i) {
        if (!i.owner.Get()) return true;
        if (i.deadline > now) return false;
        due.push_back(std::move(i));
        return true;
    });
    for (auto& i : due) {
        Component* c = i.owner.Get();
        // An earlier call of this round may have finished the owner. Being disabled does not stop
        // a call.
        if (!c || Lifecycle::Gone(*c)) continue;
        const ComponentType* type = c->Type();
        const auto* op = type ? type->FindOperation(i.operation) : nullptr;
        if (!op) {
            Log::Error("Trying to Invoke method: " + (type ? type->name : std::string("?")) + "." + i.operation +
                       " couldn't be called.");
            continue;
        }
        Lifecycle::Guard(*c, i.operation.c_str(), [&] { (*op)(*c); });
    }
    due.clear();
}

// The flag makes repeated requests harmless. Outside a frame, with nothing holding destruction
// back, the object is gone when this returns, so the caller must not use the reference again.
void Engine::RequestDestroy(SceneObject& object) {
    if (object._destroyPending) return;
    object._destroyPending = true;
    _destroyObjects.emplace_back(&object);
    if (!_inFrame && _holdDestroy == 0) DestroyPending();
}

void Engine::RequestDestroy(Component& component) {
    if (component._destroyPending) return;
    component._destroyPending = true;
    _destroyComponents.emplace_back(&component);
    if (!_inFrame && _holdDestroy == 0) DestroyPending();
}

void Engine::DestroyPending() {
    // Steps run here may destroy more (even objects of the tree being removed): those wait for
    // the next round of this loop.
    // The outermost call works in lists that keep their memory between frames.
    std::vector<Ref<Component>> ownComponents;
    std::vector<Ref<SceneObject>> ownObjects;
    std::vector<SceneObject*> ownTree;
    const bool outer = _holdDestroy == 0;
    auto& components = outer ? _destroyingComponents : ownComponents;
    auto& objects = outer ? _destroyingObjects : ownObjects;
    auto& tree = outer ? _destroyTree : ownTree;
    // Makes RequestDestroy only queue while this runs, and tells a nested call to use its own
    // lists.
    ++_holdDestroy;
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        components.clear();
        components.swap(_destroyComponents);
        for (auto& r : components) {
            Component* c = r.Get();
            if (!c) continue;
            // The order matters: the last steps run while the component is whole, then the scene
            // drops its pointers to it, and only then does erasing it from its owner free it.
            Lifecycle::Finish(*c);
            SceneObject& owner = c->Owner();
            owner.GetScene().RemoveGone();
            std::erase_if(owner._components, [&](auto& p) { return p.get() == c; });
        }
        components.clear();
        objects.clear();
        objects.swap(_destroyObjects);
        for (auto& r : objects) {
            SceneObject* o = r.Get();
            // If a parent and its child were both queued, removing the parent took the child
            // along, and the child's Ref is now empty.
            if (!o) continue;
            tree.assign(1, o);
            for (std::size_t i = 0; i < tree.size(); ++i)
                for (Transform* ch : tree[i]->GetTransform().Children()) tree.push_back(&ch->Owner());
            // Every component in the tree gets its last steps before any object is removed, so
            // those steps can still reach the rest of the tree.
            for (SceneObject* x : tree)
                for (auto& c : x->_components) Lifecycle::Finish(*c);
            Scene& scene = o->GetScene();
            for (SceneObject* x : tree)
                for (SceneModule* m : scene.Modules()) Lifecycle::Guard([&] { m->OnObjectRemoved(*x); });
            // Takes the root off its parent's child list, as the parent may live on.
            o->GetTransform().SetParent(nullptr, false);
            // Children go first so no parent pointer dangles meanwhile.
            scene.ReleaseAndDestroy(tree);
        }
        objects.clear();
    }
    --_holdDestroy;
}

// Runs the last steps but frees nothing: the caller releases the scene afterwards. Services are
// told first, while the components are still live.
void Engine::UnloadScene(Scene& scene) {
    for (EngineService* s : _services) Lifecycle::Guard([&] { s->OnSceneUnloading(scene); });
    const std::vector<Component*> components = scene.ComponentList();
    // A disabled or destroyed step may destroy other objects: they go with the scene, not
    // while this walk still reaches their components.
    ++_holdDestroy;
    for (Component* c : components) Lifecycle::Finish(*c);
    --_holdDestroy;
}

// These shortcuts go through Current(), so they throw NullReferenceError when no engine is
// running.
void Destroy(SceneObject& object) { Engine::Current().RequestDestroy(object); }
void Destroy(Component& component) { Engine::Current().RequestDestroy(component); }
void KeepAcrossLoads(SceneObject& object) { Engine::Current().KeepAcrossLoads(object); }
void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
Scene& ActiveScene() { return Engine::Current().ActiveScene(); }

}  // namespace engine
