#pragma once
// One intro set of a city level: the lamps of its demonstration signal, the waypoint route the
// intro vehicle drives and the virtual cameras that film it.
#include <vector>

#include "platform/cinema/VirtualCamera.h"
#include "platform/engine/Registry.h"

namespace th {

class CinematicLevelManager : public Component {
public:
    enum class VehicleVMTarget { LeftIndicator = 0, RightIndicator = 1 };

    Handle<GameObject> signalRed;
    Handle<GameObject> signalGreen;
    Handle<GameObject> signalYellow;  // left as authored
    // The route object; its children are the waypoints, in driving order.
    Handle<GameObject> waypoints;
    std::vector<Handle<VirtualCamera>> vehicleTargetCams;
    struct VCamAndTarget;
    std::vector<VCamAndTarget> camAndTarget;

    // The waypoint objects of the route, in order.
    std::vector<Handle<GameObject>> RoutePoints() const;
    // Red lamp off, green lamp on.
    void TurnOnSignal();
    // Points every camera of vehicleTargetCams at the intro vehicle.
    void AimCameras(GameObject* vehicle);

    void Start() override;

    static void Reflect(Fields<CinematicLevelManager>& f);
};

// A camera that films a lamp of the intro vehicle (the indicator it is about to use).
struct CinematicLevelManager::VCamAndTarget {
    Handle<VirtualCamera> virtualCam;
    int vCamTargetVehicle = 0;  // a VehicleVMTarget
    Handle<GameObject> target;  // set on start
    static void Reflect(Fields<VCamAndTarget>& f) {
        f.field("virtualCam", &VCamAndTarget::virtualCam)
            .field("vCamTargetVehicle", &VCamAndTarget::vCamTargetVehicle)
            .field("target", &VCamAndTarget::target);
    }
};
using VCamAndTarget = CinematicLevelManager::VCamAndTarget;
using VehicleVMTarget = CinematicLevelManager::VehicleVMTarget;

}  // namespace th
