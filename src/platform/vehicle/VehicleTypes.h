#pragma once
// Registers the vehicle components (and the physics ones they need) with the registry:
// WheelCollider, CarController, AIDriver, DashboardDisplay, ThrottleButton, FollowCamera,
// Trailer, VehicleLights, VehicleModel, VehicleInfo.
namespace th {

void RegisterVehicleTypes();

}  // namespace th
