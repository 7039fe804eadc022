#include "city/CityTypes.h"

#include "city/CinematicCameraManager.h"
#include "city/CinematicLevelManager.h"
#include "city/CityServices.h"
#include "city/StopPoints.h"
#include "city/TrafficController.h"
#include "platform/cinema/TimelinePlayer.h"
#include "platform/engine/Trace.h"
#include "platform/traffic/TrafficSystem.h"

namespace th {

void RegisterCityTypes() {
    RegisterCinemaTypes();
    RegisterTrafficTypes();
    auto& r = Registry::Get();
    r.Add<CinematicCameraManager>("CinematicCameraManager");
    r.Add<CinematicLevelManager>("CinematicLevelManager");
    r.Add<StopPoints>("StopPoints");
    r.Add<TrafficController>("TrafficController");
    r.Add<TrafficData>("TrafficData");
    // The city's clearing of traffic near the player reaches the road traffic of the map (none
    // while the map's traffic is switched off, as it is during the intro); the trace line stays.
    CityServices::RemoveCloseAICars = [](Vec3 point, float radius) {
        Trace::Emit("traffic", "RemoveCloseAICars " + std::to_string(static_cast<int>(radius)));
        if (TrafficSystem* t = TrafficSystem::instance.get()) t->RemoveCloseAICars(point, radius);
    };
}

}  // namespace th
