/*
 * Judges a turn as the player's vehicle enters the exit's trigger, using the heading left in
 * SignalChecker::yaxisRotation, so a signal must have stored it first.
 */
#include "city/EntryPointChecker.h"

#include "city/CityHandler.h"
#include "city/SignalChecker.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/CarController.h"

namespace th {

// The outer ranges cover headings that pass north: stored 10 and now 280 gives -270, a left turn;
// stored 350 and now 80 gives 270, a right turn.
EntryPointChecker::Turn EntryPointChecker::Classify(float d) {
    if ((d > 35 && d < 110) || (d > -300 && d < -200)) return Turn::Left;
    if ((d > 200 && d < 300) || (d > -110 && d < -35)) return Turn::Right;
    return Turn::None;
}

void EntryPointChecker::OnTriggerEnter(Collider& other) {
    GameObject* entering = other.gameObject();
    if (!entering->CompareTag("Player") || !touch_.Enter(other)) return;
    auto* car = entering->GetComponentInParent<CarController>();
    CityHandler* city = CityHandler::Instance.get();
    if (!car || !city) return;
    switch (Classify(SignalChecker::yaxisRotation - car->transform().heading())) {
        case Turn::Left:
            city->TookLeftTurn();
            break;
        case Turn::Right:
            city->TookRightTurn();
            break;
        case Turn::None:
            break;
    }
}

void EntryPointChecker::OnTriggerExit(Collider& other) {
    touch_.Exit(other);
}

}  // namespace th
