/*
 * Picks the scene's light by taking the first enabled one, and settles its direction through
 * fallbacks: field, object's forward, then straight down.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"

namespace th {

Vec3 Light::WorldDirection() const {
    Vec3 d = direction.Normalized();
    if (d.Length() < 0.5f) d = transform().forward().Normalized();
    if (d.Length() < 0.5f) d = {0, -1, 0};
    return d;
}

Light* Light::main() {
    if (!Engine::Exists()) return nullptr;
    for (Light* l : Engine::Get().FindObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

}  // namespace th
