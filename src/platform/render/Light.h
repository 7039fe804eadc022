#pragma once
// A light. The sun is the first enabled directional light on an active object: it lights the
// whole scene and casts shadows; without one the renderer uses a soft default sun (and no
// shadows). Point and spot lights light what is within `range` of them: several per view, each
// surface lit by the ones whose reach touches it (SceneRenderer::kMaxPointLights per view, the
// nearest to the camera first). A point or spot light at intensity 0 costs nothing.
//
//   {"type": "Light", "lightType": "spot", "color": [1, 0.9, 0.7], "intensity": 20, "range": 25,
//    "spotAngle": 50}
// A point or spot light's brightness falls with the square of the distance (intensity 1 lights a
// surface a metre away about as the midday sun does) and fades smoothly to nothing at `range`. A
// spot light shines along the object's forward direction in a cone of `spotAngle` degrees.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    std::string lightType = "directional";  // "directional", "point" or "spot"
    // The way a directional light travels, in world space (down and to the side by default). A
    // zero vector uses the object's forward direction instead.
    Vec3 direction{-0.35f, -1.0f, 0.45f};
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowDistance = 80;     // metres from the camera that get shadows
    float shadowStrength = 0.75f;  // 0 no darkening .. 1 black shadows
    float range = 10;              // point and spot lights: metres they reach
    float spotAngle = 40;          // spot lights: the cone's full angle, degrees

    // The kind `lightType` names (directional for an unknown name, logged once per light).
    LightType Kind();
    // The travel direction actually used, normalised.
    Vec3 WorldDirection() const;

    // The sun the scene is lit by, or null.
    static Light* main();

    static void Reflect(Fields<Light>& f) {
        f.field("lightType", &Light::lightType)
            .field("direction", &Light::direction)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("shadows", &Light::shadows)
            .field("shadowDistance", &Light::shadowDistance)
            .field("shadowStrength", &Light::shadowStrength)
            .field("range", &Light::range)
            .range(0, 1e4f)
            .field("spotAngle", &Light::spotAngle)
            .range(0, 179);
    }

private:
    std::string parsedName_;
    LightType parsed_ = LightType::Directional;
    bool parsedOnce_ = false;
};

}  // namespace th
