#pragma once
// Indicator tell-tales of a driving display: `left` and `right` are shown while the car's (the
// player's when `car` is not set) left or right indicator lamps are lit, so they blink with them.
#include "platform/engine/Registry.h"
#include "platform/vehicle/CarController.h"

namespace th {

class IndicatorLamps : public Component {
public:
    Handle<CarController> car;
    Handle<GameObject> left;
    Handle<GameObject> right;

    void LateUpdate() override;

    static void Reflect(Fields<IndicatorLamps>& f) {
        f.field("car", &IndicatorLamps::car)
            .field("left", &IndicatorLamps::left)
            .field("right", &IndicatorLamps::right);
    }
};

}  // namespace th
