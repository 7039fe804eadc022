#pragma once
// A car's lamps, set every Update from its CarController (on this object or a parent):
// headlights follow the class-wide CarController::lightsOn, brake lights the brake pedal,
// reversing lights reverse gear, and the indicators `indicatorsOn` (1 right, 2 left, 3 all),
// blinking every `blinkInterval` seconds. The state is in the public flags; lamp objects in the
// lists are switched on and off with it.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/vehicle/CarController.h"

namespace th {

class VehicleLights : public Component {
public:
    Handle<CarController> car;
    std::vector<Handle<GameObject>> headlights;
    std::vector<Handle<GameObject>> brakeLights;
    std::vector<Handle<GameObject>> reverseLights;
    std::vector<Handle<GameObject>> leftIndicators;
    std::vector<Handle<GameObject>> rightIndicators;
    float blinkInterval = 0.5f;

    bool headlightsOn = false;
    bool brakeLightsOn = false;
    bool reverseLightsOn = false;
    bool leftIndicatorOn = false;
    bool rightIndicatorOn = false;

    void Update() override;

    static void Reflect(Fields<VehicleLights>& f) {
        f.field("car", &VehicleLights::car)
            .field("headlights", &VehicleLights::headlights)
            .field("brakeLights", &VehicleLights::brakeLights)
            .field("reverseLights", &VehicleLights::reverseLights)
            .field("leftIndicators", &VehicleLights::leftIndicators)
            .field("rightIndicators", &VehicleLights::rightIndicators)
            .field("blinkInterval", &VehicleLights::blinkInterval)
            .field("headlightsOn", &VehicleLights::headlightsOn)
            .field("brakeLightsOn", &VehicleLights::brakeLightsOn)
            .field("reverseLightsOn", &VehicleLights::reverseLightsOn)
            .field("leftIndicatorOn", &VehicleLights::leftIndicatorOn)
            .field("rightIndicatorOn", &VehicleLights::rightIndicatorOn);
    }
};

}  // namespace th
