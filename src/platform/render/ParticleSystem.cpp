/*
 * Emits, moves and retires the particles of one system. Play() resets the emission clock and fires
 * the burst; Update() then passes each frame's time to Simulate(), which ages and removes old
 * particles before adding those due by rate. Every birth goes through EmitOne(), which enforces
 * the cap and draws from one random stream, so the order of its draws shapes what a given seed
 * produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace th {

namespace {

constexpr float kGravity = 9.81f;

// A bright colour of hue h (0..1), full saturation.
Color Hue(float h) {
    // Three ramps a third of the circle apart: h = 0 gives red, 1/6 yellow, 1/3 green.
    float r = Clamp01(std::fabs(h * 6 - 3) - 1);
    float g = Clamp01(2 - std::fabs(h * 6 - 2));
    float b = Clamp01(2 - std::fabs(h * 6 - 4));
    return {r, g, b, 1};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

float ParticleSystem::Random01() {
    // Zero marks an unseeded state. Without a seed the instance id is used, so systems differ from
    // each other.
    if (rng_ == 0) {
        std::uint64_t s = seed != 0 ? static_cast<std::uint64_t>(seed) : instanceId();
        // Spread small seeds over the state (splitmix64 step); never zero.
        s += 0x9E3779B97F4A7C15ull;
        s = (s ^ (s >> 30)) * 0xBF58476D1CE4E5B9ull;
        s = (s ^ (s >> 27)) * 0x94D049BB133111EBull;
        rng_ = static_cast<std::uint32_t>(s ^ (s >> 31)) | 1u;
    }
    // These xorshift steps never turn a nonzero state into zero, so seeding is not repeated.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly, which keeps the result below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::RandomInCone(Vec3 axis, float halfAngleDeg) {
    Vec3 a = axis.Normalized();
    if (a.Length() < 0.5f) a = Vec3::Up();
    float half = Clamp(halfAngleDeg, 0, 180) * kDeg2Rad;
    // Uniform over the spherical cap around +Z, then turned onto the axis.
    float cosMax = std::cos(half);
    // Equal steps in z cover equal areas of a sphere, so an even z spreads directions evenly: a
    // half angle of 90 degrees draws z from 0 to 1.
    float z = 1 - Random01() * (1 - cosMax);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    float phi = Random01() * 2 * kPi;
    Vec3 local{r * std::cos(phi), r * std::sin(phi), z};
    // The up vector must not be parallel to the axis, so a near-vertical axis takes Forward
    // instead.
    return Quat::LookRotation(a, std::fabs(a.y) > 0.99f ? Vec3::Forward() : Vec3::Up()) * local;
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Transform& t = transform();
    Particle p;
    Vec3 offset;
    if (emitterRadius > 0) {
        // The cube root fills the ball evenly by volume: a draw of 0.125 lands at half the radius.
        offset = RandomInCone(Vec3::Up(), 180) * (emitterRadius * std::cbrt(Random01()));
    }
    p.position = t.TransformPoint(offset);
    Vec3 dir = t.TransformDirection(RandomInCone(direction, spread)).Normalized();
    float speed = startSpeed * (1 + Clamp01(speedRandom) * (Random01() * 2 - 1));
    p.velocity = dir * speed;
    // Randomness only shortens a life. The floor keeps SizeOf and ColorOf from dividing by zero.
    p.lifetime = std::max(0.001f, lifetime * (1 - Clamp01(lifetimeRandom) * Random01()));
    p.size = startSize;
    p.color = randomColors ? Hue(Random01()) : startColor;
    p.rotation = Random01() * 360;
    p.spin = spinSpeed * (Random01() < 0.5f ? -1.0f : 1.0f) * (0.5f + Random01());
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::Play() {
    isPlaying = true;
    playTime_ = 0;
    emittedByRate_ = 0;
    // Particles from an earlier play stay alive. A burst of 5 at density 0.5 rounds 2.5 up to 3.
    Emit(static_cast<int>(std::lround(static_cast<float>(burstCount) * density)));
}

// Live particles still move and die, as Simulate handles them before it checks isPlaying.
void ParticleSystem::Stop() {
    isPlaying = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return p.size + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    Color end = endColor;
    // Randomly coloured particles keep their hue and change only in alpha.
    if (randomColors) end = {p.color.r, p.color.g, p.color.b, endColor.a};
    return Mix(p.color, end, t);
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    // Move and age what is alive; the dead go.
    Vec3 g{0, -kGravity * gravity, 0};
    // Drag 2 over 0.6 s would give -0.2 and reverse the motion; the floor stops the particle
    // instead.
    float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!isPlaying) return;
    playTime_ += dt;
    double emitting = playTime_;
    if (!loop && playTime_ >= duration) {
        // A long last frame emits only up to the end: 10 per second for 1 s gives 10, even when
        // playTime_ reaches 1.3.
        emitting = std::max(0.0f, duration);
        isPlaying = false;
    }
    // Count from the start of the play so that frame sizes do not change the total.
    long due =
        static_cast<long>(std::floor(std::max(0.0f, emissionRate * density) * emitting + 1e-4));
    // Births refused at the cap still count, so they are not made up later.
    for (; emittedByRate_ < due; ++emittedByRate_)
        EmitOne();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

}  // namespace th
