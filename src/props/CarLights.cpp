/*
 * Alternates two lights on a timer, using their own intensities as the record of which is lit.
 */
#include "props/CarLights.h"

namespace th {

void CarLights::Start() {
    StartCoroutine(Flash());
}

Routine CarLights::Flash() {
    while (true) {
        co_await WaitForSeconds{0.3f};
        Swap();
    }
}

void CarLights::Swap() {
    Light* red = redLight.get();
    Light* blue = blueLight.get();
    if (!red || !blue) return;
    // Red is tested first, so if both start lit, blue is left on.
    if (red->intensity > 0) {
        red->intensity = 0;
        blue->intensity = intensity;
    } else if (blue->intensity > 0) {
        red->intensity = intensity;
        blue->intensity = 0;
    }
}

}  // namespace th
