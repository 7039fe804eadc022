/*
 * Converts world positions to anchors on the map picture and moves the two marks there each frame.
 * The scale is worked out anew from the camera's height and field of view, so the marks keep
 * matching the picture when the camera moves or zooms.
 */
#include "level/MiniMap.h"

#include <cmath>

#include "level/GoalPointer.h"
#include "level/LevelVehicle.h"
#include "platform/ui/RectTransform.h"

namespace th {

namespace {

// Equal anchors with a zero offset put the widget's pivot exactly on the point, whatever the map's
// size.
void Anchor(GameObject* go, Vec2 at) {
    if (auto* rt = go ? go->GetComponent<RectTransform>() : nullptr) {
        rt->anchorMin = rt->anchorMax = at;
        rt->anchoredPosition = {0, 0};
    }
}

}  // namespace

Vec2 MiniMap::MapPoint(Vec3 world, Vec3 camera, float halfExtent, float rim, bool* clamped) {
    float h = halfExtent > 0.01f ? halfExtent : 0.01f;
    // Map widths from the centre: east to the right, north (+z) up.
    float u = (world.x - camera.x) / (2 * h), v = -(world.z - camera.z) / (2 * h);
    // With a half extent of 50, a goal 100 m east gives u = 1 and r = 1; a rim of 0.44 scales u to
    // 0.44, and the result is (0.94, 0.5).
    float r = std::sqrt(u * u + v * v);
    bool held = r > rim && r > 0;
    if (held) u *= rim / r, v *= rim / r;
    if (clamped) *clamped = held;
    return {0.5f + u, 0.5f + v};
}

void MiniMap::OnEnable() {
    if (Camera* cam = mapCamera.get()) cam->SetEnabled(true);
}

void MiniMap::OnDisable() {
    if (Camera* cam = mapCamera.get()) cam->SetEnabled(false);
}

void MiniMap::LateUpdate() {
    Camera* cam = mapCamera.get();
    if (!cam) return;
    Vec3 at = cam->transform().position();
    // A camera looking down sees this far either side on the ground below it.
    GameObject* car = PlayerVehicle();
    float ground = car ? car->transform().position().y : 0.0f;
    // A camera 50 m above the vehicle with a 90 degree field of view sees 50 * tan(45°) = 50 m to
    // either side. The height counts as at least 1 m.
    float half =
        std::max(1.0f, at.y - ground) * std::tan(Clamp(cam->fieldOfView, 1, 179) * 0.5f * kDeg2Rad);
    if (GameObject* p = player.get()) {
        p->SetActive(car != nullptr);
        if (car) {
            Anchor(p, MapPoint(car->transform().position(), at, half, rim, nullptr));
            p->transform().SetLocalEulerAngles({0, 0, car->transform().heading()});
        }
    }
    if (GameObject* g = goal.get()) {
        Vec3 where;
        bool has = GoalPointer::CurrentGoal(&where);
        if (g->activeSelf() != has) g->SetActive(has);
        if (has) Anchor(g, MapPoint(where, at, half, rim, nullptr));
    }
}

}  // namespace th
