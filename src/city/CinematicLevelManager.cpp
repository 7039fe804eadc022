/*
 * Supplies one intro set's route, lamps and cameras to CinematicCameraManager, which calls
 * RoutePoints and AimCameras from its Awake. Start then reads the chosen vehicle back from that
 * manager, so it does nothing unless the vehicle has been picked by then.
 */
#include "city/CinematicLevelManager.h"

#include "city/CinematicCameraManager.h"
#include "platform/cinema/VirtualCamera.h"
#include "platform/vehicle/VehicleLights.h"

namespace th {

void CinematicLevelManager::Reflect(Fields<CinematicLevelManager>& f) {
    f.field("signalRed", &CinematicLevelManager::signalRed)
        .field("signalGreen", &CinematicLevelManager::signalGreen)
        .field("signalYellow", &CinematicLevelManager::signalYellow)
        .field("waypoints", &CinematicLevelManager::waypoints)
        .field("vehicleTargetCams", &CinematicLevelManager::vehicleTargetCams)
        .field("camAndTarget", &CinematicLevelManager::camAndTarget)
        .op("TurnOnSignal", &CinematicLevelManager::TurnOnSignal);
}

// Builds a new list on each call, inactive children included. Without a route object it is empty,
// and the intro car is then not repositioned.
std::vector<Handle<GameObject>> CinematicLevelManager::RoutePoints() const {
    std::vector<Handle<GameObject>> out;
    if (GameObject* r = waypoints.get())
        for (auto& c : r->children())
            out.push_back(Handle<GameObject>(c.get()));
    return out;
}

// Either lamp may be unassigned; the other still switches.
void CinematicLevelManager::TurnOnSignal() {
    if (GameObject* r = signalRed.get()) r->SetActive(false);
    if (GameObject* g = signalGreen.get()) g->SetActive(true);
}

void CinematicLevelManager::AimCameras(GameObject* vehicle) {
    for (auto& h : vehicleTargetCams)
        if (VirtualCamera* cam = h.get()) {
            cam->Follow(vehicle);
            cam->LookAt(vehicle);
        }
}

void CinematicLevelManager::Start() {
    CinematicCameraManager* m = CinematicCameraManager::Instance.get();
    GameObject* vehicle = m ? m->currentVehicle.get() : nullptr;
    if (!vehicle) return;
    AimCameras(vehicle);
    // Both indicator shots film the same lamp: the first vehicle light of the intro vehicle.
    VehicleLights* lights = vehicle->GetComponentInChildren<VehicleLights>(true);
    // Entries are matched by number: 0 and 1 are the indicator shots, and one with, say, 2 keeps
    // its authored target. So do the indicator shots when the vehicle has no lights.
    for (auto& ct : camAndTarget) {
        if (ct.vCamTargetVehicle != static_cast<int>(VehicleVMTarget::LeftIndicator) &&
            ct.vCamTargetVehicle != static_cast<int>(VehicleVMTarget::RightIndicator))
            continue;
        if (!lights) continue;
        ct.target = Handle<GameObject>(lights->gameObject());
        if (VirtualCamera* cam = ct.virtualCam.get()) {
            cam->LookAt(lights->gameObject());
            cam->Follow(lights->gameObject());
        }
    }
}

}  // namespace th
