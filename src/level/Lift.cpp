/*
 * Entering the trigger hands the chosen vehicle to the lift's animation, and ActiveVehicle undoes
 * the freeze but not the parenting.
 */
#include "level/Lift.h"

#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"

namespace th {

void Lift::OnTriggerEnter(Collider& /*other*/) {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    GameObject* car = nsh ? nsh->ChosenCar() : nullptr;
    if (car) {
        // Frozen before it is parented, so physics does not move the body against the rising
        // platform.
        SetVehicleKinematic(car, true);
        car->transform().SetParent(&transform());
    }
    if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (auto* anim = gameObject()->GetComponent<Animator>()) anim->SetTrigger("LiftUp");
}

void Lift::ActiveVehicle() {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    SetVehicleKinematic(nsh ? nsh->ChosenCar() : nullptr, false);
}

}  // namespace th
