#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Range.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

// A burst of particles in world space. It plays from the start each time it becomes enabled (its
// object activated), so an effect is replayed by deactivating and activating it. Particles move on
// game time: they stand still at time scale 0.
class ParticleEffect : public Drawable<ParticleEffect> {
public:
    struct Particle {
        Vector2 position;  // world units
        Vector2 velocity;  // world units per second
        float z = 0.0f;
        float age = 0.0f;       // seconds of game time
        float life = 1.0f;      // seconds of game time
        float rotation = 0.0f;  // degrees
        float spin = 0.0f;      // degrees per second
    };

    engine::Sprite Sprite;  // each particle's picture; none draws a plain square
    int Count = 12;         // particles in the burst
    static constexpr Range CountRange{0, 1000};
    float Delay = 0.0f;                                 // seconds of game time from enabling to the burst
    float Lifetime = 0.6f;                              // seconds of game time a particle lives, at most
    float LifetimeSpread = 0.3f;                        // 0..1: a particle lives Lifetime x (1 - up to this)
    float MinSpeed = 1.0f;                              // world units per second at the burst
    float MaxSpeed = 3.0f;                              // world units per second at the burst
    float Direction = 90.0f;                            // degrees, 0 = right, 90 = up: centre of the spray
    float Spread = 360.0f;                              // degrees: width of the spray around Direction
    float Gravity = 0.0f;                               // world units per second squared, pulling down
    float Drag = 0.0f;                                  // per second: fraction of speed lost
    float StartSize = 0.3f;                             // world units across at the burst
    float EndSize = 0.1f;                               // world units across at the end of a life
    float MaxSpin = 0.0f;                               // degrees per second, either way, at most
    engine::Color StartColor = engine::Color::White();  // tint and alpha at the burst
    bool Fade = true;                                   // alpha falls to 0 over each life
    int SortingOrder = 10;                              // draw order among world drawables
    bool PlayOnEnable = true;                           // burst when enabled
    bool DestroyWhenDone = false;  // destroy the object once this and every effect below it are done

    // Starts the burst again from the beginning (after Delay).
    void Play();
    // Removes every particle; the effect is done.
    void Stop();
    // Waiting for the burst or with live particles.
    bool IsPlaying() const { return _pending || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Colour and size of a particle now.
    engine::Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void WhenEnabled() override;
    void WhenDisabled() override;
    void EveryFrame() override;

    // Advances the particles by dt seconds (EveryFrame does this with the frame time).
    void Simulate(float dt);

private:
    void Emit();
    bool SubtreeDone() const;

    std::vector<Particle> _particles;
    bool _pending = false;  // burst not yet emitted
    bool _played = false;   // a burst has been started since enabling
    float _wait = 0.0f;     // seconds of game time left before the burst
    std::uint32_t _plays = 0;
    EffectRandom _random;
};

}  // namespace engine
