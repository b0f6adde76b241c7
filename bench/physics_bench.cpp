// One fixed step of a scene like the game's, through the engine (components, transforms, reports)
// and on a bare Box2D world with the same bodies, moves and ray casts done directly (the floor).
// Prints "ratio physics.step.box2d VALUE": our median time per step over the floor's. First both
// sides step side by side and must end in the same positions with the same ray-cast results. Both run
// Box2D as the game does, with its phase timers off (src/engine/physics/Box2DTimer.cpp).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include "BenchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr int Platforms = 10;
constexpr int FirstMoving = 6;  // platforms 6, 7 and 8 shuttle sideways
constexpr int LastMoving = 8;
constexpr long Cycle = 120;  // one jump: 40 steps of glide, then the fall and the rest
constexpr long Glide = 40;

// The frog glides from the ground through platform 1 and its stop area, drops onto platform 2 and
// rests there until the cycle starts over from the ground.
b2Vec2 FrogStart() { return {0.0f, 0.8f}; }
b2Vec2 GlideAt(long k) {
    const float t = static_cast<float>(k) / static_cast<float>(Glide);
    return {0.3f * t, 0.8f + 5.0f * t};
}
float PlatformY(int i) { return 2.5f * static_cast<float>(i); }
float PlatformXAt(int i, long n) {
    return i >= FirstMoving && i <= LastMoving ? 1.5f * std::sin(static_cast<float>(n) * 0.03f + static_cast<float>(i))
                                               : 0.0f;
}
// The placement probe's look-down and the side check, from above the frog.
b2Vec2 ProbeAt(long n) { return {0.5f * std::sin(static_cast<float>(n) * 0.1f), PlatformY(3) + 0.8f}; }
const b2Vec2 LookDown{0.1736482f, -0.9848077f};

// ---- the engine's scene ----

// What the game's components ask of the physics in one fixed step.
struct GameCalls {
    engine::Rigidbody2D* frog = nullptr;
    std::vector<engine::Rigidbody2D*> moving;
    std::vector<engine::RaycastHit2D> hits;
    long n = 0;
    float sink = 0.0f;

    void Step() {
        ++n;
        const long k = n % Cycle;
        if (k == 0) {
            frog->SetKinematic(true);
            frog->SetPosition({FrogStart().x, FrogStart().y});
        } else if (k < Glide) {
            const b2Vec2 p = GlideAt(k);
            frog->MovePosition({p.x, p.y});
        } else if (k == Glide) {
            frog->SetKinematic(false);
            frog->SetGravityScale(2.0f);
            frog->AddImpulse({0.1f, 0.3f});
        }
        for (std::size_t i = 0; i < moving.size(); ++i) {
            const int index = FirstMoving + static_cast<int>(i);
            moving[i]->MovePosition({PlatformXAt(index, n), PlatformY(index)});
        }
        const b2Vec2 p = ProbeAt(n);
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast({p.x, p.y}, {LookDown.x, LookDown.y}, 1.5f);
        sink += hit.point.y;
        engine::Physics2D::RaycastAll({p.x, p.y}, {1, 0}, 4.5f, engine::Physics2D::DefaultRaycastLayers, hits);
        sink += static_cast<float>(hits.size());
    }
};

std::string Obj(const std::string& name, float x, float y, float w, float h, const char* type,
                const std::string& children = "", bool trigger = false) {
    const std::string body = type ? std::string(R"({"type": "Rigidbody2D", "Type": ")") + type + "\"}, " : "";
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        R"({"name": "%s", "position": [%g, %g], "components": [%s{"type": "BoxCollider2D", "Size": [%g, %g]%s}]%s})",
        name.c_str(), static_cast<double>(x), static_cast<double>(y), body.c_str(), static_cast<double>(w),
        static_cast<double>(h), trigger ? R"(, "IsTrigger": true)" : "", children.c_str());
    return buf;
}

std::string GameScene() {
    std::string o = "[";
    o += Obj("frog", FrogStart().x, FrogStart().y, 0.5f, 0.5f, "Kinematic") + ",";
    o += Obj("ground", 0, 0, 6, 0.5f, "Kinematic") + ",";
    for (int i = 1; i <= Platforms; ++i) {
        const std::string area = R"(, "children": [)" + Obj("area", 0, 0.6f, 1.6f, 0.7f, nullptr, "", true) + "]";
        o += Obj("platform" + std::to_string(i), PlatformXAt(i, 0), PlatformY(i), 1.6f, 0.4f, "Kinematic", area) + ",";
    }
    o += Obj("wallL", -3.5f, 12, 0.5f, 30, "Kinematic") + "," + Obj("wallR", 3.5f, 12, 0.5f, 30, "Kinematic") + ",";
    o += Obj("borderL", -4.5f, 12, 0.5f, 40, nullptr) + "," + Obj("borderR", 4.5f, 12, 0.5f, 40, nullptr) + ",";
    o += Obj("bottom", 0, -3, 10, 0.5f, "Kinematic") + ",";
    o += Obj("runOver", 0, -6, 12, 4, nullptr, "", true) + "]";
    return o;
}

// Our fixed step: the game's physics calls, then the world's step with its syncing and reports.
// (The frame's walk over every component's fixed step is the scene frame's, not the physics'.)
struct OursSide {
    engine::LogCapture quiet;
    engine::Engine e;
    GameCalls calls;
    engine::PhysicsWorld2D* world = nullptr;

    OursSide() {
        engine::Physics2D::ResetSettings();
        auto file = engine::SceneFile::Parse(R"({"scene": "bench", "objects": )" + GameScene() + "}", "bench.json");
        e.RegisterScene("bench", [file](engine::Scene& s) { file->Build(s); });
        e.LoadSceneNow("bench");
        engine::Scene& scene = e.ActiveScene();
        calls.frog = scene.Find("frog")->GetComponent<engine::Rigidbody2D>();
        for (int i = FirstMoving; i <= LastMoving; ++i)
            calls.moving.push_back(scene.Find("platform" + std::to_string(i))->GetComponent<engine::Rigidbody2D>());
        world = &scene.Module<engine::PhysicsWorld2D>();
    }
    void Step() {
        calls.Step();
        world->AfterFixedStep(Dt);
    }
    // The frog, then the moving platforms.
    std::vector<b2Vec2> Positions() const {
        std::vector<b2Vec2> out{{calls.frog->Position().x, calls.frog->Position().y}};
        for (auto* m : calls.moving) out.push_back({m->Position().x, m->Position().y});
        return out;
    }
};

void BM_EngineStep(benchmark::State& state) {
    OursSide ours;
    for (long i = 0; i < Cycle; ++i) ours.Step();
    for (auto _ : state) ours.Step();
    benchmark::DoNotOptimize(ours.calls.sink);
}

// ---- the bare world ----

struct Closest : b2RayCastCallback {
    b2Vec2 point{};
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fraction) override {
        if (f->IsSensor()) return -1.0f;
        point = p;
        return fraction;
    }
};
struct All : b2RayCastCallback {
    struct Hit {
        b2Fixture* f;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (!f->IsSensor()) hits.push_back({f, fraction});
        return 1.0f;
    }
};

b2Body* AddBox(b2World& w, b2BodyType type, float x, float y, float wd, float h, bool sensor = false) {
    b2BodyDef def;
    def.type = type;
    def.position = {x, y};
    b2Body* b = w.CreateBody(&def);
    b2PolygonShape s;
    s.SetAsBox(wd * 0.5f, h * 0.5f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.4f;
    fd.density = 1.0f / (wd * h);  // 1 kg
    fd.isSensor = sensor;
    b->CreateFixture(&fd);
    return b;
}

// The same scene on a bare b2World, moved and queried with Box2D's own calls.
struct BareSide {
    b2World w{{0.0f, -9.81f}};
    b2Body* frog = nullptr;
    std::vector<b2Body*> moving;
    long n = 0;
    float sink = 0.0f;
    All all;
    bool moved = false;

    BareSide() {
        frog = AddBox(w, b2_kinematicBody, FrogStart().x, FrogStart().y, 0.5f, 0.5f);
        AddBox(w, b2_kinematicBody, 0, 0, 6, 0.5f);
        for (int i = 1; i <= Platforms; ++i) {
            b2Body* p = AddBox(w, b2_kinematicBody, PlatformXAt(i, 0), PlatformY(i), 1.6f, 0.4f);
            b2PolygonShape s;
            s.SetAsBox(0.8f, 0.35f, {0.0f, 0.6f}, 0.0f);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.isSensor = true;
            p->CreateFixture(&fd);
            if (i >= FirstMoving && i <= LastMoving) moving.push_back(p);
        }
        AddBox(w, b2_kinematicBody, -3.5f, 12, 0.5f, 30);
        AddBox(w, b2_kinematicBody, 3.5f, 12, 0.5f, 30);
        AddBox(w, b2_staticBody, -4.5f, 12, 0.5f, 40);
        AddBox(w, b2_staticBody, 4.5f, 12, 0.5f, 40);
        AddBox(w, b2_kinematicBody, 0, -3, 10, 0.5f);
        AddBox(w, b2_staticBody, 0, -6, 12, 4, true);
    }
    void Step() {
        ++n;
        const long k = n % Cycle;
        if (k == 0) {
            frog->SetType(b2_kinematicBody);
            frog->SetTransform(FrogStart(), 0.0f);
        } else if (k < Glide) {
            frog->SetLinearVelocity((1.0f / Dt) * (GlideAt(k) - frog->GetPosition()));
            moved = true;
        } else if (k == Glide) {
            frog->SetType(b2_dynamicBody);
            frog->SetGravityScale(2.0f);
            frog->ApplyLinearImpulseToCenter({0.1f, 0.3f}, true);
        }
        for (std::size_t i = 0; i < moving.size(); ++i) {
            const int index = FirstMoving + static_cast<int>(i);
            const b2Vec2 target{PlatformXAt(index, n), PlatformY(index)};
            moving[i]->SetLinearVelocity((1.0f / Dt) * (target - moving[i]->GetPosition()));
        }
        const b2Vec2 p = ProbeAt(n);
        Closest c;
        w.RayCast(&c, p, p + 1.5f * LookDown);
        sink += c.point.y;
        all.hits.clear();
        w.RayCast(&all, p, p + b2Vec2(4.5f, 0.0f));
        std::sort(all.hits.begin(), all.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
        sink += static_cast<float>(all.hits.size());
        w.Step(Dt, 8, 3);
        if (moved) frog->SetLinearVelocity(b2Vec2_zero);
        moved = false;
        for (b2Body* m : moving) m->SetLinearVelocity(b2Vec2_zero);
    }
    std::vector<b2Vec2> Positions() const {
        std::vector<b2Vec2> out{frog->GetPosition()};
        for (b2Body* m : moving) out.push_back(m->GetPosition());
        return out;
    }
};

void BM_Box2DStep(benchmark::State& state) {
    BareSide bare;
    for (long i = 0; i < Cycle; ++i) bare.Step();
    for (auto _ : state) bare.Step();
    benchmark::DoNotOptimize(bare.sink);
}

// Both sides step the same number of times from the same start: the frog and the moving platforms
// must end where the other side's do, and the ray casts must have seen the same things. Largest
// distance between the sides, or a negative value when they disagree.
double SameOnBothSides(long steps) {
    double worst = 0.0;
    OursSide ours;
    BareSide bare;
    for (long i = 0; i < steps; ++i) {
        ours.Step();
        bare.Step();
        const auto a = ours.Positions(), b = bare.Positions();
        for (std::size_t k = 0; k < a.size(); ++k) worst = std::max(worst, static_cast<double>((a[k] - b[k]).Length()));
    }
    const double sinks = std::fabs(static_cast<double>(ours.calls.sink) - static_cast<double>(bare.sink));
    std::printf("# both sides over %ld steps: positions at most %.2g apart, ray-cast sums %.6g and %.6g\n", steps,
                worst, static_cast<double>(ours.calls.sink), static_cast<double>(bare.sink));
    return worst <= 1e-3 && sinks <= 1e-3 * std::max(1.0, std::fabs(static_cast<double>(bare.sink))) ? worst : -1.0;
}

BENCHMARK(BM_EngineStep)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_Box2DStep)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);

}  // namespace

int main(int argc, char** argv) {
    if (SameOnBothSides(10 * Cycle) < 0.0) {
        std::fprintf(stderr, "physics_bench: the two sides computed different things\n");
        return 1;
    }
    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);
    reporter.PrintRatio("physics.step.box2d", "BM_EngineStep", "BM_Box2DStep");
    return 0;
}
