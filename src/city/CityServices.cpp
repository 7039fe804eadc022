#include "city/CityServices.h"

#include <string>

#include "platform/engine/Trace.h"

namespace th {

std::function<void(Vec3, float)> CityServices::RemoveCloseAICars;

void CityServices::Reset() {
    RemoveCloseAICars = [](Vec3, float radius) {
        Trace::Emit("traffic", "RemoveCloseAICars " + std::to_string(static_cast<int>(radius)));
    };
}

namespace {
// The default is in place before anything runs.
const bool g_ready = (CityServices::Reset(), true);
}  // namespace

}  // namespace th
