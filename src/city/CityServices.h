#pragma once
// What city play asks of the road traffic outside the scene. The slot defaults to its trace line
// ("traffic: RemoveCloseAICars <radius>"), so the call shows in console runs; the traffic layer
// points it at the real clearing when it is there.
#include <functional>

#include "platform/engine/Math.h"

namespace th {

struct CityServices {
    // Clears every traffic car within radius metres of the point.
    static std::function<void(Vec3 point, float radius)> RemoveCloseAICars;
    // Puts the slot back to its trace-only default.
    static void Reset();
};

}  // namespace th
