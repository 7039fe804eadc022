#pragma once
// Particles for confetti, mud spray and dust: emitted from the object, then flying on their own
// in world space. The simulation runs in Update on game time, with or without a window (a zero
// time scale freezes it); the renderer only draws the live particles as camera-facing quads.
//
// Play starts emitting (and emits burstCount at once); Stop ends emission and lets the live
// particles finish. isPlaying is true from Play until Stop, or until `duration` has run out when
// `loop` is off. With playOnAwake the system plays whenever it is enabled; disabling it stops it
// and clears its particles.
//
//   {"type": "ParticleSystem", "emissionRate": 0, "burstCount": 120, "loop": false,
//    "startSpeed": 6, "spread": 35, "gravity": 0.6, "randomColors": true, "squares": true}
#include <cstdint>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/render/Particle.h"

namespace th {

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;       // seconds of emission per play when not looping
    float emissionRate = 10;  // particles per second while playing
    int burstCount = 0;       // emitted at once by every Play
    int maxParticles = 1000;  // emission pauses while this many are alive

    float lifetime = 2;        // seconds
    float lifetimeRandom = 0;  // 0..1: lifetimes vary by up to this fraction
    float startSpeed = 2;      // metres per second
    float speedRandom = 0.3f;  // 0..1: speeds vary by up to this fraction
    Vec3 direction{0, 1, 0};   // in the object's space
    float spread = 20;         // degrees around `direction` (180 emits every way)
    float emitterRadius = 0;   // particles start anywhere inside this sphere
    float gravity = 0;         // multiples of Earth gravity pulling down
    float drag = 0;            // fraction of the velocity lost per second

    float startSize = 0.2f;      // metres
    float endSize = 0.2f;        // size reached at the end of the life
    Color startColor;            // colour at birth
    Color endColor{1, 1, 1, 0};  // colour at death (fades out by default)
    bool randomColors = false;   // a bright random hue per particle (confetti)
    bool squares = false;        // hard-edged spinning squares instead of soft round puffs
    float spinSpeed = 0;         // degrees per second, random direction
    int seed = 0;                // 0: taken from the object

    bool isPlaying = false;  // read-only for scenes and the console

    void Play();
    void Stop();
    // Removes every live particle at once.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // The share of particles every system emits, by rate and by burst (the window's quality
    // level sets it; 1 emits them all). Particles are for the eye only.
    static inline float density = 1.0f;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle now, blended from start to end over its life.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Advances the simulation by `dt` seconds of game time (Update calls it with the frame's).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(Fields<ParticleSystem>& f) {
        f.field("playOnAwake", &ParticleSystem::playOnAwake)
            .field("loop", &ParticleSystem::loop)
            .field("duration", &ParticleSystem::duration)
            .field("emissionRate", &ParticleSystem::emissionRate)
            .field("burstCount", &ParticleSystem::burstCount)
            .field("maxParticles", &ParticleSystem::maxParticles)
            .field("lifetime", &ParticleSystem::lifetime)
            .field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
            .field("startSpeed", &ParticleSystem::startSpeed)
            .field("speedRandom", &ParticleSystem::speedRandom)
            .field("direction", &ParticleSystem::direction)
            .field("spread", &ParticleSystem::spread)
            .field("emitterRadius", &ParticleSystem::emitterRadius)
            .field("gravity", &ParticleSystem::gravity)
            .field("drag", &ParticleSystem::drag)
            .field("startSize", &ParticleSystem::startSize)
            .field("endSize", &ParticleSystem::endSize)
            .field("startColor", &ParticleSystem::startColor)
            .field("endColor", &ParticleSystem::endColor)
            .field("randomColors", &ParticleSystem::randomColors)
            .field("squares", &ParticleSystem::squares)
            .field("spinSpeed", &ParticleSystem::spinSpeed)
            .field("seed", &ParticleSystem::seed)
            .field("isPlaying", &ParticleSystem::isPlaying)
            .op("Play", &ParticleSystem::Play)
            .op("Stop", &ParticleSystem::Stop)
            .op("Clear", &ParticleSystem::Clear)
            .op("Emit", &ParticleSystem::Emit);
    }

private:
    float Random01();
    Vec3 RandomInCone(Vec3 axis, float halfAngleDeg);
    void EmitOne();

    std::vector<Particle> particles_;
    double playTime_ = 0;     // game time emitting since Play
    long emittedByRate_ = 0;  // particles the rate has produced since Play
    std::uint32_t rng_ = 0;
};

}  // namespace th
