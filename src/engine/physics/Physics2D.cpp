/*
 * Holds the process-wide physics settings and passes queries on to the active scene's physics
 * world. Changes to gravity and to the layer masks raise a version number, by which a reader can
 * tell that they changed. A scene file's "physics" section goes through the same settings when it
 * is loaded.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
// Every mask bit is set, so all layers collide with each other until a pair is ignored.
PhysicsSettings Defaults() {
    PhysicsSettings s;
    s.gravity = Physics2D::DefaultGravity;
    s.queriesHitTriggers = false;
    s.collides.fill(~0u);
    return s;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::Count; }

// Null without a current engine or an active scene; the queries below then report no hit instead
// of failing.
PhysicsWorld2D* ActiveWorld() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    if (!engine.HasActiveScene()) return nullptr;
    return &PhysicsWorld2D::Of(engine.ActiveScene());
}
}  // namespace

// Built at the first call, so code that runs during static initialization can use it too.
PhysicsSettings& PhysicsSettings::Current() {
    static PhysicsSettings settings = Defaults();
    return settings;
}

void Physics2D::ResetSettings() {
    auto& s = PhysicsSettings::Current();
    // Defaults() brings its own version, so the old one is kept and raised; a reset then shows as
    // a change like any other.
    const auto version = s.version;
    s = Defaults();
    s.version = version + 1;
}

Vector2 Physics2D::Gravity() { return PhysicsSettings::Current().gravity; }

void Physics2D::SetGravity(Vector2 gravity) {
    auto& s = PhysicsSettings::Current();
    s.gravity = gravity;
    ++s.version;
}

bool Physics2D::QueriesHitTriggers() { return PhysicsSettings::Current().queriesHitTriggers; }

void Physics2D::SetQueriesHitTriggers(bool on) { PhysicsSettings::Current().queriesHitTriggers = on; }

// The masks are kept symmetric: ignoring 3 and 5 clears bit 5 in mask 3 and bit 3 in mask 5. An
// invalid layer changes nothing, which also keeps the shifts and indexes in range.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& s = PhysicsSettings::Current();
    if (ignore) {
        s.collides[a] &= ~(1u << b);
        s.collides[b] &= ~(1u << a);
    } else {
        s.collides[a] |= 1u << b;
        s.collides[b] |= 1u << a;
    }
    ++s.version;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    // One direction is enough, as both masks of a pair are changed together.
    return (PhysicsSettings::Current().collides[a] & (1u << b)) == 0;
}

unsigned Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? PhysicsSettings::Current().collides[layer] : 0u;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    PhysicsWorld2D* world = ActiveWorld();
    return world ? world->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    std::vector<RaycastHit2D> hits;
    RaycastAll(origin, direction, distance, layerMask, hits);
    return hits;
}

void Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                           std::vector<RaycastHit2D>& hits) {
    // Cleared before the world is looked up, so a reused list holds no old hits when there is no
    // world.
    hits.clear();
    if (PhysicsWorld2D* world = ActiveWorld()) world->RaycastAll(origin, direction, distance, layerMask, hits);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, unsigned layerMask) {
    std::vector<Collider2D*> found;
    if (PhysicsWorld2D* world = ActiveWorld()) world->OverlapCircleAll(center, radius, layerMask, found);
    return found;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask) {
    PhysicsWorld2D* world = ActiveWorld();
    return world ? world->OverlapPoint(point, layerMask) : nullptr;
}

namespace {
using nlohmann::json;

// A layer by name or index; "*" is every layer (-1).
int ReadLayer(const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "*") return -1;
        const int layer = Layers::NameToLayer(name);
        // An unknown name gives a negative index, which the caller would otherwise take for every
        // layer.
        if (layer < 0) ctx.Fail("unknown layer \"" + name + "\"");
        return layer;
    }
    // The type is checked before the value is read, because the JSON library would cut 2.5 to 2.
    if (!j.is_number_integer() || !ValidLayer(j.get<int>())) ctx.Fail("expected a layer name, \"*\" or 0 to 31");
    return j.get<int>();
}

// "physics": {"gravity": [x, y], "fixedStep": s, "queriesHitTriggers": b, "ignoreLayerCollisions": [[a, b], ...]}
const bool g_physicsSection = [] {
    // Registered during static initialization, before any scene is loaded by main. Settings that
    // the section leaves out keep their present values.
    RegisterSceneSection("physics", [](const json& j, Scene&, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected {\"gravity\": [x, y], ...}");
        const std::string section = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The key is added to the field name so that a failure points at the setting; the
            // plain section name is put back after the loop.
            ctx.field = section + "." + it.key();
            const json& v = it.value();
            if (it.key() == "gravity") {
                Vector2 g;
                FieldCodec<Vector2>::Read(g, v, ctx);
                Physics2D::SetGravity(g);
            } else if (it.key() == "fixedStep") {
                float step = 0.0f;
                FieldCodec<float>::Read(step, v, ctx);
                // Written as a negation so that NaN, which fails every comparison, is refused too.
                if (!(step > 0.0f) || !std::isfinite(step)) ctx.Fail("the fixed step length must be above 0 seconds");
                Time::SetFixedDeltaTime(step);
            } else if (it.key() == "queriesHitTriggers") {
                bool on = false;
                FieldCodec<bool>::Read(on, v, ctx);
                Physics2D::SetQueriesHitTriggers(on);
            } else if (it.key() == "ignoreLayerCollisions") {
                if (!v.is_array()) ctx.Fail("expected a list of [layer, layer] pairs");
                // The list replaces the earlier ignored pairs instead of adding to them: it starts
                // with all layers colliding, so an empty list ignores none.
                std::array<unsigned, Layers::Count> collides;
                collides.fill(~0u);
                for (const json& pair : v) {
                    if (!pair.is_array() || pair.size() != 2) ctx.Fail("expected a list of [layer, layer] pairs");
                    const int a = ReadLayer(pair[0], ctx), b = ReadLayer(pair[1], ctx);
                    // A negative index matches every layer. The pair [3, "*"] clears the whole of
                    // mask 3 and bit 3 in all the others; ["*", "*"] clears everything.
                    for (int x = 0; x < Layers::Count; ++x)
                        for (int y = 0; y < Layers::Count; ++y)
                            if ((a < 0 || a == x) && (b < 0 || b == y)) {
                                collides[x] &= ~(1u << y);
                                collides[y] &= ~(1u << x);
                            }
                }
                // Stored in one go once all pairs are read, with a single version step for the
                // whole list.
                auto& s = PhysicsSettings::Current();
                s.collides = collides;
                ++s.version;
            } else {
                ctx.Fail("unknown physics setting");
            }
        }
        ctx.field = section;
    });
    // The value is of no use in itself; initializing the constant is what runs the registration.
    return true;
}();
}  // namespace

}  // namespace engine
