/*
 * Scores a pass over the stop line once touch_.Enter accepts the player's collider. The heading is
 * stored before CityHandler is looked up, so it is kept even when there is nobody to score.
 */
#include "city/SignalChecker.h"

#include "city/CityHandler.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/CarController.h"

namespace th {

float SignalChecker::yaxisRotation = 0;

void SignalChecker::OnTriggerEnter(Collider& other) {
    GameObject* entering = other.gameObject();
    if (!entering->CompareTag("Player") || !touch_.Enter(other)) return;
    if (auto* car = entering->GetComponentInParent<CarController>())
        yaxisRotation = car->transform().heading();
    CityHandler* city = CityHandler::Instance.get();
    if (!city) return;
    // A lamp that is not set counts as not lit, so the pass earns the bonus.
    if (redLight && redLight->activeInHierarchy())
        city->CountChallan(CityHandler::SignalBreakChallan);
    else
        city->UpdateBonus(true, CityHandler::SignalBonus);
}

void SignalChecker::OnTriggerExit(Collider& other) {
    touch_.Exit(other);
}

}  // namespace th
