/*
 * Slides the camera over the target chosen by PlayerData::MapVehicle, and leaves it still when the
 * index or target does not resolve.
 */
#include "level/miniCameraScript.h"

#include "core/PlayerData.h"

namespace th {

void miniCameraScript::LateUpdate() {
    int i = PlayerData::MapVehicle();
    if (i < 0 || i >= static_cast<int>(MiniMapTarget.size())) return;
    GameObject* target = MiniMapTarget[static_cast<size_t>(i)].get();
    if (!target) return;
    Vec3 at = target->transform().position();
    Vec3 own = transform().position();
    transform().SetPosition({at.x, own.y, at.z});
}

}  // namespace th
