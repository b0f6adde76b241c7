#pragma once
// Small pieces shared by the scene-frame tests: a journal that components write their steps into,
// a probe component that records every lifecycle step, and a test event with a subscriber.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
inline void Note(const std::string& line) { Journal().push_back(line); }

// The journal lines that start with one of the prefixes, in order.
inline std::vector<std::string> JournalOf(const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const auto& line : Journal())
        for (const auto& p : prefixes)
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                break;
            }
    return out;
}

// Records each lifecycle step as "<label>.<step>"; the label is the object's name unless set.
class Probe : public engine::Component {
public:
    std::string Label;  // name in the journal
    std::function<void(Probe&)> OnCreate, OnEnable, OnFirst, OnFrame, OnFixed;

    std::string Tag() const { return Label.empty() ? Name() : Label; }
    void AtCreation() override { Step("create", OnCreate); }
    void WhenEnabled() override { Step("enable", OnEnable); }
    void WhenDisabled() override { Note(Tag() + ".disable"); }
    void OnFirstFrame() override { Step("first", OnFirst); }
    void EveryFrame() override { Step("frame", OnFrame); }
    void EveryFixedStep() override { Step("fixed", OnFixed); }
    void WhenDestroyed() override { Note(Tag() + ".destroy"); }

private:
    void Step(const char* step, const std::function<void(Probe&)>& fn) {
        Note(Tag() + "." + step);
        if (fn) fn(*this);
    }
};

// A publisher's event group as the game declares them.
struct PingEvents {
    static inline engine::Event<int> OnPing;
};

// Subscribes its handler while enabled, as every game subscriber does; notes "<name>:<value>".
class PingListener : public engine::Component {
public:
    std::function<void(PingListener&, int)> OnHandle;

    void WhenEnabled() override { PingEvents::OnPing.Subscribe<&PingListener::HandlePing>(this); }
    void WhenDisabled() override { PingEvents::OnPing.Unsubscribe<&PingListener::HandlePing>(this); }
    void HandlePing(int value) {
        Note(Name() + ":" + std::to_string(value));
        if (OnHandle) OnHandle(*this, value);
    }
};

// An engine with one scene "t" built by the given function, loaded; the journal starts empty.
class World {
public:
    explicit World(std::function<void(engine::Scene&)> build) {
        Journal().clear();
        engine.RegisterScene("t", std::move(build));
        engine.LoadSceneNow("t");
    }
    ~World() { Journal().clear(); }

    engine::Scene& Scene() { return engine.ActiveScene(); }
    engine::SceneObject& Object(const std::string& path) {
        engine::SceneObject* o = Scene().Find(path);
        if (!o) throw engine::NullReferenceError("no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        return *Object(path).GetComponent<T>();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }

    engine::Engine engine;
};

// Attaches a component that runs its steps at scene load (the way a scene file does).
template <class T>
T& Put(engine::Scene& s, const std::string& name, engine::SceneObject* parent = nullptr) {
    auto& o = s.CreateObject(name, parent);
    return static_cast<T&>(o.Attach(std::make_unique<T>(), false));
}

}  // namespace coretest
