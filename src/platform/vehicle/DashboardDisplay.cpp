/*
 * Copies a car's readings into three strings and from there into whichever labels are set, then
 * turns the needle and runs the tachometer hook. Without a car the last readings stay, but
 * `afterFrame` still runs.
 */
#include "platform/vehicle/DashboardDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/CarController.h"

namespace th {

std::function<void(DashboardDisplay&, CarController&)> DashboardDisplay::tachometerHook;

std::string DashboardDisplay::GearText(const CarController& c) {
    if (c.NGear) return "N";
    if (c.currentGear < 0) return "R";
    // Forward gears count from 0 internally, so 0 shows as "1".
    return std::to_string(c.currentGear + 1);
}

float DashboardDisplay::NeedleAngle(float rpm, float top, float start, float end) {
    // The negated test also catches a NaN `top`; the needle then rests at `start`.
    if (!(top > 0) || !std::isfinite(rpm)) return start;
    return start + (end - start) * std::clamp(rpm / top, 0.0f, 1.0f);
}

void DashboardDisplay::LateUpdate() {
    CarController* c = car ? car.get() : CarController::FindPlayer();
    if (c) {
        speedText = std::to_string(static_cast<int>(std::lround(c->speed)));
        // Rounds to the nearest hundred to keep the digits steady: 3149 gives 3100, 3150 gives
        // 3200.
        rpmText = std::to_string(static_cast<int>(std::lround(c->engineRPM / 100.0f) * 100));
        gearText = GearText(*c);
        if (Text* t = speedLabel.get()) t->text = speedText;
        if (Text* t = rpmLabel.get()) t->text = rpmText;
        if (Text* t = gearLabel.get()) t->text = gearText;
        if (GameObject* n = rpmNeedle.get())
            n->transform().SetLocalEulerAngles(
                {0, 0, NeedleAngle(c->engineRPM, rpmTop, needleStart, needleEnd)});
        if (rpmIndicator && tachometerHook) tachometerHook(*this, *c);
    }
    if (afterFrame) afterFrame();
}

}  // namespace th
