/*
 * Projects world points into the camera's picture, turns picture points back into rays, and picks
 * the camera the scene is drawn from. Both conversions build the same tangents from the clamped
 * vertical field of view and the aspect, so a change to one has to be made in the other.
 */
#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace th {

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 v = t.InverseTransformDirection(world - t.position());
    float tanY = std::tan(Clamp(fieldOfView, 1, 179) * 0.5f * kDeg2Rad);
    float tanX = tanY * (aspect > 0 ? aspect : 1);
    // Points on the camera plane count as just in front, so they land far out at an edge.
    float z = std::fabs(v.z) < 1e-4f ? 1e-4f : std::fabs(v.z);
    // At 60 degrees tanY is about 0.577, so a point 10 ahead and 5.77 up gets y = 0.5 - 0.5 * 5.77
    // / 5.77 = 0, the top edge.
    return {0.5f + 0.5f * v.x / (z * tanX), 0.5f - 0.5f * v.y / (z * tanY), v.z};
}

void Camera::ViewportPointToRay(Vec2 viewport, Vec3* origin, Vec3* direction) const {
    const Transform& t = transform();
    float tanY = std::tan(Clamp(fieldOfView, 1, 179) * 0.5f * kDeg2Rad);
    float tanX = tanY * (aspect > 0 ? aspect : 1);
    Vec3 local{(viewport.x - 0.5f) * 2 * tanX, (0.5f - viewport.y) * 2 * tanY, 1};
    *origin = t.position();
    *direction = t.TransformDirection(local).Normalized();
}

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
        if (c->enabled() && c->targetTexture.empty() && (!best || c->depth > best->depth)) best = c;
    return best;
}

void RegisterEngineTypes() {
    Registry::Get().Add<Camera>("Camera");
}

}  // namespace th
