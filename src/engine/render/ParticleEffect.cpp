/*
 * Runs a burst of particles from its start to the removal of the last one. Play seeds the random
 * stream and either emits at once or leaves the burst pending; Simulate then counts down the wait,
 * emits, moves the particles and drops those whose life is over. EveryFrame drives Simulate with
 * the frame time and can destroy the object when its whole subtree has finished. ColorOf and
 * SizeOf derive a particle's look from its age, so nothing about fading or shrinking is stored.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace engine {

namespace {
Registration<ParticleEffect> reg("ParticleEffect", [](auto& t) {
    t.Field("Sprite", &ParticleEffect::Sprite)
        .Field("Count", &ParticleEffect::Count, ParticleEffect::CountRange)
        .Unit("particles")
        .Field("Delay", &ParticleEffect::Delay)
        .Unit("seconds of game time")
        .Field("Lifetime", &ParticleEffect::Lifetime)
        .Unit("seconds of game time")
        .Field("LifetimeSpread", &ParticleEffect::LifetimeSpread)
        .Unit("0..1")
        .Field("MinSpeed", &ParticleEffect::MinSpeed)
        .Unit("world units per second")
        .Field("MaxSpeed", &ParticleEffect::MaxSpeed)
        .Unit("world units per second")
        .Field("Direction", &ParticleEffect::Direction)
        .Unit("degrees")
        .Field("Spread", &ParticleEffect::Spread)
        .Unit("degrees")
        .Field("Gravity", &ParticleEffect::Gravity)
        .Unit("world units per second squared")
        .Field("Drag", &ParticleEffect::Drag)
        .Unit("share of speed lost per second")
        .Field("StartSize", &ParticleEffect::StartSize)
        .Unit("world units")
        .Field("EndSize", &ParticleEffect::EndSize)
        .Unit("world units")
        .Field("MaxSpin", &ParticleEffect::MaxSpin)
        .Unit("degrees per second")
        .Field("StartColor", &ParticleEffect::StartColor)
        .Unit("0..1 per channel")
        .Field("Fade", &ParticleEffect::Fade)
        .Field("SortingOrder", &ParticleEffect::SortingOrder)
        .Unit("draw order")
        .Field("PlayOnEnable", &ParticleEffect::PlayOnEnable)
        .Field("DestroyWhenDone", &ParticleEffect::DestroyWhenDone)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop)
        .Repeatable();
});
}  // namespace

void ParticleEffect::WhenEnabled() {
    Drawable::WhenEnabled();
    if (PlayOnEnable) Play();
}

// Dropping the particles and the pending burst keeps an effect with PlayOnEnable off from resuming
// half-way when it is enabled again.
void ParticleEffect::WhenDisabled() {
    Drawable::WhenDisabled();
    _particles.clear();
    _pending = false;
}

// Each call raises _plays and so changes the seed: a replay differs from the burst before, yet the
// same sequence number and play count give the same seed.
void ParticleEffect::Play() {
    _particles.clear();
    // Its own stream, so effects never shift the game's shared random sequence.
    _random.Seed(Sequence() * 2654435761u + ++_plays);
    _played = true;
    _pending = true;
    _wait = std::max(0.0f, Delay);
    // Room for the burst now: a delayed one comes in a later frame, which then allocates nothing.
    _particles.reserve(static_cast<std::size_t>(std::max(0, Count)));
    // Without a delay the particles exist as soon as Play returns, before any Simulate step.
    if (_wait <= 0.0f) Emit();
}

void ParticleEffect::Stop() {
    _particles.clear();
    _pending = false;
}

// The origin is read here, not in Play, so a delayed burst starts where the object is by then. A
// count of 0 emits nothing and leaves the effect done.
void ParticleEffect::Emit() {
    _pending = false;
    const Vector3 origin = GetTransform().Position();
    const float deg = std::numbers::pi_v<float> / 180.0f;
    const int n = std::max(0, Count);
    _particles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = origin.XY();
        p.z = origin.z;
        // The random share is centred on zero: Direction 90 with Spread 60 gives angles from 60 to
        // 120 degrees.
        const float angle = (Direction + (RandomUnit(_random) - 0.5f) * Spread) * deg;
        const float speed = MinSpeed + (MaxSpeed - MinSpeed) * RandomUnit(_random);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // Lifetime 0.6 with a spread of 0.3 gives lives from 0.42 to 0.6 seconds. The floor keeps
        // life above zero, since ColorOf and SizeOf divide by it.
        p.life = std::max(1e-3f, Lifetime * (1.0f - std::clamp(LifetimeSpread, 0.0f, 1.0f) * RandomUnit(_random)));
        p.rotation = MaxSpin != 0.0f ? RandomUnit(_random) * 360.0f : 0.0f;
        p.spin = (RandomUnit(_random) * 2.0f - 1.0f) * MaxSpin;
        _particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (_pending) {
        _wait -= dt;
        if (_wait > 0.0f) return;
        Emit();
        // With 0.01 s left to wait and a frame of 0.016 s, _wait ends at -0.006 and the new
        // particles move for 0.006 s, so the burst's timing does not hang on frame boundaries.
        dt = -_wait;  // the part of the frame after the burst
    }
    // Held at zero, so a strong drag or a long frame stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - Drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= Gravity * dt;
        p.velocity *= keep;
        // Uses the velocity already changed by gravity and drag in this step; reordering these
        // lines would alter the paths.
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEffect::EveryFrame() {
    Simulate(Time::DeltaTime());
    // _played spares an effect that was never started, and the walk through the subtree comes last
    // because it costs the most.
    if (DestroyWhenDone && _played && !IsPlaying() && !Owner().IsDestroyPending() && SubtreeDone())
        engine::Destroy(Owner());
}

namespace {
// As GetComponentsInChildren would find them (active objects only), without making the list.
bool NonePlaying(const SceneObject& o) {
    // An inactive object counts as done along with everything below it, so a switched-off child
    // effect cannot hold up the destruction.
    if (!o.ActiveInHierarchy()) return true;
    bool playing = false;
    o.EachComponent<ParticleEffect>([&](ParticleEffect* e) { playing = playing || e->IsPlaying(); });
    if (playing) return false;
    for (const Transform* child : o.GetTransform().Children())
        if (!NonePlaying(child->Owner())) return false;
    return true;
}
}  // namespace

bool ParticleEffect::SubtreeDone() const { return NonePlaying(Owner()); }

engine::Color ParticleEffect::ColorOf(const Particle& p) const {
    engine::Color c = StartColor;
    if (Fade) c.a *= std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);
    return c;
}

float ParticleEffect::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return StartSize + (EndSize - StartSize) * t;
}

}  // namespace engine
