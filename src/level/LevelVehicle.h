#pragma once
// The few things level rules do to the player's vehicle, in one place.
namespace th {

class GameObject;
class Rigidbody;

// The vehicle's rigid body (on the object or a parent), or null.
Rigidbody* BodyOf(GameObject* vehicle);
// Freezes the vehicle in place (kinematic) or lets physics move it again.
void SetVehicleKinematic(GameObject* vehicle, bool kinematic);
// Switches the player's controls of the vehicle on or off.
void SetVehicleControl(GameObject* vehicle, bool canControl);
// Deactivates the scene's vehicle sound container ("All Audio Sources"), when there is one.
void SilenceVehicleSounds();

}  // namespace th
