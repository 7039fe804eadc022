#pragma once
// The few things level rules do to the player's vehicle, in one place.
namespace th {

class GameObject;
class Rigidbody;

// The vehicle the player drives: the running level's chosen car when it is active, otherwise
// the active car under player control; null when there is neither.
GameObject* PlayerVehicle();
// The vehicle's rigid body (on the object or a parent), or null.
Rigidbody* BodyOf(GameObject* vehicle);
// Freezes the vehicle in place (kinematic) or lets physics move it again.
void SetVehicleKinematic(GameObject* vehicle, bool kinematic);
// Switches the player's controls of the vehicle on or off.
void SetVehicleControl(GameObject* vehicle, bool canControl);
// Deactivates the scene's vehicle sound container ("All Audio Sources"), when there is one.
void SilenceVehicleSounds();

}  // namespace th
