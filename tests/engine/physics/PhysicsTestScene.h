/*
 * Gives the physics tests an engine that runs a small scene described in JSON, and a component
 * that logs the physics callbacks it gets. A test builds its object list as text, often with
 * BodyBox, and passes it to Load, which makes it the active scene. The lookup helpers search that
 * active scene, so they need Load to have run first. Steps then drives the engine, and the log
 * shows which callbacks came and in what order.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

// Writes down every report it gets, in order.
class ReportLog : public engine::Component {
public:
    struct Entry {
        // Kinds are plain strings, so a misspelt one passed to Count matches nothing and yields 0.
        std::string kind;  // "contact", "enter", "stay", "fixed"
        std::string other;
        // Filled for "contact" entries; the other kinds leave it default-constructed.
        engine::Contact2D contact;
        std::uint64_t step;
    };
    std::vector<Entry> entries;

    // Goes into the same list as the reports, so a test can see which of them came before or after
    // this step's own callback.
    void EveryFixedStep() override { entries.push_back({"fixed", "", {}, engine::Time::FixedStepCount()}); }
    void WhenContactBegins(const engine::Contact2D& c) override {
        entries.push_back({"contact", c.otherCollider->Name(), c, engine::Time::FixedStepCount()});
    }
    void WhenTriggerEntered(engine::Collider2D& other) override {
        entries.push_back({"enter", other.Name(), {}, engine::Time::FixedStepCount()});
    }
    void WhileTriggerStays(engine::Collider2D& other) override {
        entries.push_back({"stay", other.Name(), {}, engine::Time::FixedStepCount()});
    }
    // An empty other matches any name. With entries enter A, stay A, stay B, Count("stay") is 2
    // and Count("stay", "A") is 1.
    int Count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (auto& e : entries)
            if (e.kind == kind && (other.empty() || e.other == other)) ++n;
        return n;
    }
};

// An engine with one scene built from a small scene file; physics settings at their defaults.
class PhysicsScene : public ::testing::Test {
protected:
    // The settings are static, not part of engine_, so they are reset before and after each test
    // to keep one test's changes from reaching the next.
    PhysicsScene() { engine::Physics2D::ResetSettings(); }
    ~PhysicsScene() override { engine::Physics2D::ResetSettings(); }

    // objects: the JSON list of objects; extra: further top-level sections, with a leading comma.
    engine::Scene& Load(const std::string& objects, const std::string& extra = "") {
        // extra is spliced in just before the closing brace, which is why it must bring its own
        // comma.
        auto file = engine::SceneFile::Parse(R"({"scene": "t", "objects": )" + objects + extra + "}", "t.json");
        // The builder is kept by the engine after this call returns, so it holds file by value; a
        // reference to the local would dangle.
        engine_.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        engine_.LoadSceneNow("t");
        return engine_.ActiveScene();
    }
    // Takes nested paths such as "box/P". A wrong path throws with its name, which fails the test
    // instead of dereferencing null.
    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* o = engine_.ActiveScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // A missing object throws in Obj, but the component itself is not checked: the object must
    // have one. The same goes for Box and Log.
    engine::Rigidbody2D& Body(const std::string& path) { return *Obj(path).GetComponent<engine::Rigidbody2D>(); }
    engine::BoxCollider2D& Box(const std::string& path) { return *Obj(path).GetComponent<engine::BoxCollider2D>(); }
    ReportLog& Log(const std::string& path) { return *Obj(path).GetComponent<ReportLog>(); }
    // One fixed step per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(engine::Time::FixedDeltaTime());
    }

    engine::Engine engine_;
};

// A scene-file object with a body and a box.
inline std::string BodyBox(const std::string& name, float x, float y, float w, float h, const std::string& type,
                           const std::string& extraBody = "", const std::string& extraBox = "",
                           const std::string& extraObject = "", bool log = true) {
    // The extra strings follow a finished value, so each needs a leading comma. Numbers get six
    // decimals: x = 1.5 becomes 1.500000, and anything finer is lost. The result is one object, so
    // the caller adds the list brackets that Load expects.
    std::string s = R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
                    "]" + extraObject + R"(, "components": [)";
    // An empty type gives a box without a body, and extraBody is then dropped too.
    if (!type.empty()) s += R"({"type": "Rigidbody2D", "Type": ")" + type + "\"" + extraBody + "}, ";
    s += R"({"type": "BoxCollider2D", "Size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]" + extraBox + "}";
    if (log) s += R"(, {"type": "TestReportLog"})";
    return s + "]}";
}

}  // namespace physics_test
