/*
 * Each frame adds a step to the angle and rewrites the local rotation.
 */
#include "garage/Turntable.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace th {

void Turntable::Update() {
    Advance(Time::unscaledDeltaTime());
}

void Turntable::Advance(float seconds) {
    float step =
        std::isfinite(degreesPerSecond) && std::isfinite(seconds) ? degreesPerSecond * seconds : 0;
    // 350 + 20 wraps to 10; fmod keeps the sign, so -10 becomes 350 below.
    float a = std::fmod((std::isfinite(angle) ? angle : 0) + step, 360.0f);
    angle = a < 0 ? a + 360 : a;
    transform().localRotation = Quat::Euler(0, angle, 0);
}

}  // namespace th
