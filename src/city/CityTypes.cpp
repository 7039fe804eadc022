#include "city/CityTypes.h"

#include "city/CinematicCameraManager.h"
#include "city/CinematicLevelManager.h"
#include "city/StopPoints.h"
#include "city/TrafficController.h"
#include "platform/cinema/TimelinePlayer.h"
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
}

}  // namespace th
