#pragma once
// The driving panel's speedometer. Every LateUpdate it reads the player's vehicle (or `car`
// when set) and shows its speed in whole km/h in `speedText`, its gear ("R", "N", "1"..) in
// `gearText` (reverse in `reverseColor`, the others in `gearColor`), and turns `needle` from
// `startAngle` at 0 km/h to `endAngle` at `dialTop` km/h and beyond (degrees, clockwise on
// screen). Without a vehicle it shows 0 and N.
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace th {

class Speedometer : public Component {
public:
    Handle<CarController> car;
    Handle<Text> speedText;
    Handle<Text> gearText;
    Handle<GameObject> needle;
    float dialTop = 160;
    float startAngle = -135;
    float endAngle = 135;
    Color gearColor{1, 1, 1, 1};
    Color reverseColor{1, 0.35f, 0.3f, 1};

    void LateUpdate() override;

    static void Reflect(Fields<Speedometer>& f) {
        f.field("car", &Speedometer::car)
            .field("speedText", &Speedometer::speedText)
            .field("gearText", &Speedometer::gearText)
            .field("needle", &Speedometer::needle)
            .field("dialTop", &Speedometer::dialTop)
            .field("startAngle", &Speedometer::startAngle)
            .field("endAngle", &Speedometer::endAngle)
            .field("gearColor", &Speedometer::gearColor)
            .field("reverseColor", &Speedometer::reverseColor);
    }
};

}  // namespace th
