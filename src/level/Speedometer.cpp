/*
 * Looks up the car afresh on each LateUpdate, derives one speed and one gear text from it, and
 * passes them to whichever of the display handles are set.
 */
#include "level/Speedometer.h"

#include <cmath>

#include "level/LevelVehicle.h"
#include "platform/vehicle/DashboardDisplay.h"

namespace th {

void Speedometer::LateUpdate() {
    CarController* c = car.get();
    if (!c)
        if (GameObject* v = PlayerVehicle()) c = v->GetComponentInParent<CarController>();
    float kmh = c ? std::fabs(c->speed) : 0.0f;
    // A NaN or infinite speed has no usable rounding by lround, so it is shown as 0.
    if (!std::isfinite(kmh)) kmh = 0;
    std::string gear = c ? DashboardDisplay::GearText(*c) : "N";
    if (Text* t = speedText.get()) t->text = std::to_string(static_cast<int>(std::lround(kmh)));
    if (Text* t = gearText.get()) {
        t->text = gear;
        t->color = gear == "R" ? reverseColor : gearColor;
    }
    if (GameObject* n = needle.get())
        n->transform().SetLocalEulerAngles(
            {0, 0, DashboardDisplay::NeedleAngle(std::fabs(kmh), dialTop, startAngle, endAngle)});
}

}  // namespace th
