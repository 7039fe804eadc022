/*
 * Mirrors the lamp states onto two objects each frame, calling SetActive only when a state
 * changes. With no car, or no VehicleLights under it, both are hidden.
 */
#include "platform/vehicle/IndicatorLamps.h"

#include "platform/vehicle/VehicleLights.h"

namespace th {

void IndicatorLamps::LateUpdate() {
    CarController* c = car ? car.get() : CarController::FindPlayer();
    VehicleLights* lights = c ? c->gameObject()->GetComponentInChildren<VehicleLights>() : nullptr;
    bool l = lights && lights->leftIndicatorOn;
    bool r = lights && lights->rightIndicatorOn;
    if (GameObject* g = left.get(); g && g->activeSelf() != l) g->SetActive(l);
    if (GameObject* g = right.get(); g && g->activeSelf() != r) g->SetActive(r);
}

}  // namespace th
