#pragma once
// The sun: one directional light for the whole scene, with shadows. When a scene has several,
// the first enabled one on an active object lights it; without any, the renderer uses a soft
// default sun (and no shadows).
#include "platform/engine/Registry.h"

namespace th {

class Light : public Component {
public:
    // The way the light travels, in world space (down and to the side by default). A zero vector
    // uses the object's forward direction instead.
    Vec3 direction{-0.35f, -1.0f, 0.45f};
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowDistance = 80;     // metres from the camera that get shadows
    float shadowStrength = 0.75f;  // 0 no darkening .. 1 black shadows

    // The travel direction actually used, normalised.
    Vec3 WorldDirection() const;

    // The light the scene is lit by, or null.
    static Light* main();

    static void Reflect(Fields<Light>& f) {
        f.field("direction", &Light::direction)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("shadows", &Light::shadows)
            .field("shadowDistance", &Light::shadowDistance)
            .field("shadowStrength", &Light::shadowStrength);
    }
};

}  // namespace th
