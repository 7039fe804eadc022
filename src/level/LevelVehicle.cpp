/*
 * Finds the player's vehicle and changes its physics and control state. The setters search the
 * object and its parents, so a child part of the vehicle works as well, and they do nothing for
 * null or when the component is missing.
 */
#include "level/LevelVehicle.h"

#include "level/NewSceneHandler.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace th {

GameObject* PlayerVehicle() {
    // A chosen car that is still inactive, as it can be before SpawnCar runs, falls through to the
    // search below.
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get())
        if (GameObject* car = nsh->ChosenCar(); car && car->activeInHierarchy()) return car;
    CarController* c = CarController::FindPlayer();
    return c ? c->gameObject() : nullptr;
}

Rigidbody* BodyOf(GameObject* vehicle) {
    return vehicle ? vehicle->GetComponentInParent<Rigidbody>() : nullptr;
}

void SetVehicleKinematic(GameObject* vehicle, bool kinematic) {
    if (Rigidbody* rb = BodyOf(vehicle)) rb->isKinematic = kinematic;
}

void SetVehicleControl(GameObject* vehicle, bool canControl) {
    if (!vehicle) return;
    if (auto* car = vehicle->GetComponentInParent<CarController>()) car->canControl = canControl;
}

void SilenceVehicleSounds() {
    if (GameObject* sounds = Engine::Get().Find("All Audio Sources")) sounds->SetActive(false);
}

}  // namespace th
