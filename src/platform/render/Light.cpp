/*
 * Resolves a light's authored name and direction into what lighting uses, and finds the scene's
 * sun. The sun search calls Kind() on enabled lights, so it can trigger the parse and its warning.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace th {

LightType Light::Kind() {
    // Comparing names lets lightType change at run time; an unknown name warns again only after a
    // change.
    if (parsedOnce_ && parsedName_ == lightType) return parsed_;
    parsedOnce_ = true;
    parsedName_ = lightType;
    if (lightType == "point") {
        parsed_ = LightType::Point;
    } else if (lightType == "spot") {
        parsed_ = LightType::Spot;
    } else {
        parsed_ = LightType::Directional;
        if (lightType != "directional")
            Log::Warning("Light on '" + gameObject()->Path() + "': unknown lightType '" +
                         lightType + "', lighting as the sun");
    }
    return parsed_;
}

Vec3 Light::WorldDirection() const {
    Vec3 d = direction.Normalized();
    // A unit vector has length 1, so under 0.5 means there was no direction.
    if (d.Length() < 0.5f) d = transform().forward().Normalized();
    if (d.Length() < 0.5f) d = {0, -1, 0};
    return d;
}

Light* Light::main() {
    if (!Engine::Exists()) return nullptr;
    for (Light* l : Engine::Get().FindObjectsOfType<Light>())
        if (l->enabled() && l->Kind() == LightType::Directional) return l;
    return nullptr;
}

}  // namespace th
