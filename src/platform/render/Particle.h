#pragma once
// One live particle of a ParticleSystem, in world space.
#include "platform/engine/Math.h"

namespace th {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;         // at birth (random per particle for confetti)
    float age = 0;       // seconds of game time since birth
    float lifetime = 1;  // dies when age reaches it
    float size = 0.1f;   // at birth, metres
    float rotation = 0;  // degrees, about the view direction
    float spin = 0;      // degrees per second
};

}  // namespace th
