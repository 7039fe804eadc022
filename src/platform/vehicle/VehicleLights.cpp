/*
 * Works out a car's lamp states from its controller each Update and passes them on to the lamp
 * objects, touching only those whose active state differs.
 */
#include "platform/vehicle/VehicleLights.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/CarController.h"

namespace th {

namespace {
void Show(const std::vector<Handle<GameObject>>& lamps, bool on) {
    for (auto& h : lamps)
        if (h && h->activeSelf() != on) h->SetActive(on);
}
}  // namespace

void VehicleLights::Update() {
    if (!car) car = gameObject()->GetComponentInParent<CarController>();
    CarController* c = car.get();
    if (!c) return;
    // Zero would make fmod return NaN, and the indicators would then stay dark.
    float interval = blinkInterval > 0 ? blinkInterval : 0.5f;
    // Lit for the first half of each cycle: with 0.5 s, time 1.3 gives 0.3 (lit) and 1.7 gives 0.7
    // (dark).
    bool phase = std::fmod(Time::time(), 2 * interval) < interval;
    headlightsOn = CarController::lightsOn;
    brakeLightsOn = c->isBraking();
    reverseLightsOn = c->isReversing();
    rightIndicatorOn = (c->indicatorsOn == 1 || c->indicatorsOn == 3) && phase;
    leftIndicatorOn = (c->indicatorsOn == 2 || c->indicatorsOn == 3) && phase;
    Show(headlights, headlightsOn);
    Show(brakeLights, brakeLightsOn);
    Show(reverseLights, reverseLightsOn);
    Show(leftIndicators, leftIndicatorOn);
    Show(rightIndicators, rightIndicatorOn);
}

}  // namespace th
